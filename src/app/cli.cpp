#include "cli.h"

#include <QCoreApplication>

namespace Cli {

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}

} // namespace Cli
