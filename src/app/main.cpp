// The program's front door. A start that brings a quillmint:// address hands it to the running
// application here, before the application's libraries are loaded: a link opened from a browser
// then returns in a few milliseconds. A command loads the quick command line's module, which needs
// QtCore alone, and `import`, which hands over on the bus, and every other start load the application
// module and run it; a plain start does not try the bus first, which would only slow the usual first
// start.
#include "app/startargs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gio/gio.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

/// Where the module `name` lies beside the program: next to it in the build tree, under the library
/// folder once installed.
std::string modulePath(const std::string &name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/') + 1);
    for (const std::string &relative : {name, QUILLMINT_INSTALLED_MODULES + name}) {
        const std::string path = folder + relative;
        if (access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}

/// The session bus as the full application would find it; never started on demand from here.
bool sessionBusKnown()
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

/// GIO, loaded only for a hand-over: a plain start would pay for it before its window, and the
/// application itself reaches the bus through Qt.
struct Gio {
    decltype(&g_bus_get_sync) busGet = nullptr;
    decltype(&g_dbus_connection_call_sync) call = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_dbus_error_quark) dbusErrors = nullptr;
};

std::optional<Gio> loadGio()
{
    void *gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!gio)
        return std::nullopt;
    Gio functions;
    functions.busGet = reinterpret_cast<decltype(&g_bus_get_sync)>(dlsym(gio, "g_bus_get_sync"));
    functions.call
        = reinterpret_cast<decltype(&g_dbus_connection_call_sync)>(dlsym(gio, "g_dbus_connection_call_sync"));
    functions.unref = reinterpret_cast<decltype(&g_object_unref)>(dlsym(gio, "g_object_unref"));
    functions.dbusErrors = reinterpret_cast<decltype(&g_dbus_error_quark)>(dlsym(gio, "g_dbus_error_quark"));
    if (!functions.busGet || !functions.call || !functions.unref || !functions.dbusErrors)
        return std::nullopt;
    return functions;
}

enum class HandOver {
    done, // the running application took the address
    fullStart, // none runs, or this start cannot tell: the full start decides
    unanswered, // the name has an owner that did not answer in time
};

/// Hands the address to a running application. No bus, no owner, or an address that is not UTF-8
/// leaves it to the full start, which decides as before. An owner that does not answer must not be
/// sent the address again (a late answer would carry it out twice), nor be joined by a second
/// application.
HandOver handOver(const std::string &address)
{
    if (address.empty() || std::getenv("QUILLMINT_SNAPSHOT") || !sessionBusKnown())
        return HandOver::fullStart;
    if (!g_utf8_validate(address.data(), gssize(address.size()), nullptr))
        return HandOver::fullStart;
    const std::optional<Gio> gio = loadGio();
    if (!gio)
        return HandOver::fullStart;
    GDBusConnection *bus = gio->busGet(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return HandOver::fullStart;
    GError *error = nullptr;
    GVariant *reply = gio->call(bus, "com.ferrowick.quillmint", "/com/ferrowick/quillmint",
        "com.ferrowick.quillmint.Instance", "OpenUrl", g_variant_new("(s)", address.c_str()), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, StartArgs::answerTimeoutMs, nullptr, &error);
    gio->unref(bus);
    if (reply) {
        g_variant_unref(reply);
        return HandOver::done;
    }
    const bool noOwner = g_error_matches(error, gio->dbusErrors(), G_DBUS_ERROR_SERVICE_UNKNOWN)
        || g_error_matches(error, gio->dbusErrors(), G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    g_error_free(error);
    return noOwner ? HandOver::fullStart : HandOver::unanswered;
}

/// Fontconfig reads some fifty files before the first text can be measured. Started here, on a second
/// core, it is done by the time the first window needs it instead of holding that window up.
void configureFonts()
{
    if (void *fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL)) {
        if (auto init = reinterpret_cast<int (*)()>(dlsym(fontconfig, "FcInit")))
            init();
    }
}

/// Every command but `import`, which hands the file to the running application on the bus, runs
/// without the application module.
bool isQuickCommand(int argc, char *argv[])
{
    return StartArgs::isCommand(argc, argv) && std::strcmp(argv[1], "import") != 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Keys and codes pass through this process's memory: no core dump and no debugger of the same
    // user gets to read them (nor /proc/<pid>/mem).
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Only this start's own hand-over may say that the running application is silent.
    unsetenv(StartArgs::unansweredVariable);
    const bool command = StartArgs::isCommand(argc, argv);
    if (!command) {
        switch (handOver(StartArgs::address(argc, argv))) {
        case HandOver::done:
            return 0;
        case HandOver::unanswered:
            // The module has the words for it, in the user's language.
            setenv(StartArgs::unansweredVariable, "1", 1);
            break;
        case HandOver::fullStart:
            break;
        }
    }

    // The application's few threads allocate little; an arena each would only leave memory idle.
    mallopt(M_ARENA_MAX, 1);
    if (!command)
        std::thread(configureFonts).detach();
    const bool quick = isQuickCommand(argc, argv);
    const std::string name = quick ? "libquillmint-cli.so" : "libquillmint.so";
    const std::string path = modulePath(name);
    void *module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        std::fprintf(stderr, "quillmint: the application module is missing or broken (%s)\n",
            path.empty() ? (name + " not found").c_str() : dlerror());
        return 1;
    }
    using Entry = int (*)(int, char *[]);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, quick ? "quillmint_cli_main" : "quillmint_main"));
    if (!entry) {
        std::fprintf(stderr, "quillmint: %s\n", dlerror());
        return 1;
    }
    return entry(argc, argv);
}
