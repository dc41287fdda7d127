#pragma once

// Read by the program's front door before any library is loaded, so nothing here may use Qt.

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace StartArgs {

/// How long a later start waits for the running application to take its request. An application that
/// answers at all does so at once; one that stays silent this long is stopped or hung, and a start that
/// went on as a second application would have two of them writing the same files.
inline constexpr int answerTimeoutMs = 10000;

/// Set by the front door for the application module when the running application did not answer the
/// address it was handed: the module says so instead of sending it a second time.
inline constexpr const char *unansweredVariable = "QUILLMINT_UNANSWERED";

/// Whether the front door found the running application silent; the mark is removed, so that nothing
/// this process starts inherits it.
inline bool takeUnanswered()
{
    const bool unanswered = std::getenv(unansweredVariable) != nullptr;
    unsetenv(unansweredVariable);
    return unanswered;
}

/// A hidden start: at login (autostart), or by the session bus for the desktop's search.
inline bool isStartOption(const char *argument)
{
    return std::strcmp(argument, "--background") == 0 || std::strcmp(argument, "--search-service") == 0;
}

/// Whether the arguments name a subcommand or an option of the command line, rather than starting
/// the desktop application (no arguments, a quillmint:// address, or a hidden start).
inline bool isCommand(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    // Any letter case: the running application decides what an address is, and ignores this one.
    return strncasecmp(argv[1], "quillmint:", 10) != 0 && !isStartOption(argv[1]);
}

/// For a desktop start: the address it brings, empty when it only asks for the window.
inline std::string address(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!isStartOption(argv[i]))
            return argv[i];
    }
    return {};
}

} // namespace StartArgs
