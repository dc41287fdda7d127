#pragma once

// Read by the program's front door before any library is loaded, so nothing here may use Qt.

#include <cstring>
#include <string>
#include <strings.h>

namespace StartArgs {

/// Whether the arguments name a subcommand or an option of the command line, rather than starting
/// the desktop application (no arguments, a quillmint:// address, or --background).
inline bool isCommand(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    // Any letter case: the running application decides what an address is, and ignores this one.
    return strncasecmp(argv[1], "quillmint:", 10) != 0 && std::strcmp(argv[1], "--background") != 0;
}

/// For a desktop start: the address it brings, empty when it only asks for the window.
inline std::string address(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--background") != 0)
            return argv[i];
    }
    return {};
}

} // namespace StartArgs
