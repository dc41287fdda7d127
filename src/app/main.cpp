// The program's front door. A start that brings a quillmint:// address hands it to the running
// application here, before the application's libraries are loaded: a link opened from a browser
// then returns in a few milliseconds. A command (but `import`) loads the quick command line's
// module, which needs QtCore alone; every other start loads the application module and runs it; a
// plain start does not try the bus first, which would only slow the usual first start.
#include "app/startargs.h"
#include "core/glibhmac.h"

#include <cctype>
#include <cstdint>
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
#include <time.h>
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

/// The key of a plain `quillmint totp KEY` (ASCII letters of the Base32 alphabet in either case, with
/// the separators the full reading skips), decoded; nothing for anything else, which the command line
/// itself reads and words the errors of.
std::optional<std::string> plainBase32Key(const char *text)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    if (!std::isalnum(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    std::string bytes;
    unsigned accumulator = 0;
    int bits = 0;
    for (const char *c = text; *c; ++c) {
        if (std::strchr(" -=\t\n", *c))
            continue;
        const char upper = *c >= 'a' && *c <= 'z' ? char(*c - 'a' + 'A') : *c;
        const char *found = upper ? std::strchr(alphabet, upper) : nullptr;
        if (!found) {
            explicit_bzero(bytes.data(), bytes.size());
            return std::nullopt;
        }
        accumulator = ((accumulator << 5) | unsigned(found - alphabet)) & 0xFFF;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((accumulator >> bits) & 0xFF));
        }
    }
    accumulator = 0;
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

/// `quillmint totp KEY` with the defaults (SHA-1, six digits, 30 seconds, now) is answered here with
/// GLib's HMAC, as GLib is loaded already: a script that asks for codes often then pays for neither Qt
/// nor the module, nor for loading OpenSSL. Nothing when the arguments are anything else: the command
/// line does it all then.
std::optional<int> plainTotp(int argc, char *argv[])
{
    if (argc != 3 || std::strcmp(argv[1], "totp") != 0)
        return std::nullopt;
    std::optional<std::string> key = plainBase32Key(argv[2]);
    if (!key)
        return std::nullopt;
    timespec now {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) {
        explicit_bzero(key->data(), key->size());
        return std::nullopt;
    }
    // Whole milliseconds, as the command line's clock gives them.
    const double seconds = double(now.tv_sec * 1000 + now.tv_nsec / 1000000) / 1000.0;
    const auto counter = static_cast<std::uint64_t>(seconds / 30.0);
    unsigned char message[8];
    for (int i = 0; i < 8; ++i)
        message[i] = static_cast<unsigned char>(counter >> (56 - 8 * i));
    unsigned char mac[64];
    std::size_t macLength = 0;
    const bool computed = glibHmac(G_CHECKSUM_SHA1, reinterpret_cast<const unsigned char *>(key->data()), key->size(),
        message, sizeof message, mac, &macLength);
    explicit_bzero(key->data(), key->size());
    if (!computed || macLength < 20)
        return std::nullopt;
    const unsigned offset = mac[macLength - 1] & 0x0F;
    const std::uint32_t value = (std::uint32_t(mac[offset] & 0x7F) << 24) | (std::uint32_t(mac[offset + 1]) << 16)
        | (std::uint32_t(mac[offset + 2]) << 8) | std::uint32_t(mac[offset + 3]);
    explicit_bzero(mac, sizeof mac);
    std::printf("%06u\n", unsigned(value % 1000000));
    std::fflush(stdout);
    return 0;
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
    if (const std::optional<int> status = plainTotp(argc, argv))
        return *status;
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
