// The application module's one exported symbol, which the program's front door calls once it knows
// the start needs more than a hand-over.
#include "app/application.h"
#include "app/cli.h"
#include "app/startargs.h"

extern "C" __attribute__((visibility("default"))) int quillmint_main(int argc, char *argv[])
{
    if (StartArgs::isCommand(argc, argv))
        return Cli::main(argc, argv);
    return runApplication(argc, argv);
}
