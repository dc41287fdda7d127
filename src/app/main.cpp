#include "app/application.h"
#include "app/cli.h"

int main(int argc, char *argv[])
{
    if (Cli::isCommand(argc, argv))
        return Cli::main(argc, argv);
    return runApplication(argc, argv);
}
