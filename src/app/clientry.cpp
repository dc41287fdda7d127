// The quick command line's one exported symbol: the program's front door loads this module instead of
// the application module for every command but `import`, so those run with QtCore alone.
#include "app/cli.h"

extern "C" __attribute__((visibility("default"))) int quillmint_cli_main(int argc, char *argv[])
{
    return Cli::quickMain(argc, argv);
}
