// The command line with the tests' PAM stack built in, so the lock's password check can be tested
// without a way to swap the stack in the shipped program.
#include "app/cli.h"

#include <QString>

int main(int argc, char *argv[])
{
    Cli::usePamConfigDir(QStringLiteral(QUILLMINT_TEST_PAM_DIR));
    return Cli::main(argc, argv);
}
