// The start-up benchmark's driver: starts a program, waits for the X server to map its window titled
// "Quillmint", ends the window's own process (which may run under a wrapper such as time(1)) and
// waits for the program. It listens for the map event instead of polling, so that it neither loads
// the server while the program starts nor lags behind the window. The process is killed outright:
// what is measured is the time to the window, not how long a program takes to end its own way. With
// --settle, the process is asked to end (SIGTERM) that many milliseconds after its window appeared,
// once it has drawn it and read its data, so that a wrapper measuring its memory or profiling it
// sees it end. Exits 1 when the program ends without showing the window.
//   bench_untilshown [--settle MS] PROGRAM [ARGUMENTS…]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char **environ;

namespace {

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::string property(xcb_connection_t *x, xcb_window_t window, xcb_atom_t name)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string result;
    if (reply) {
        result.assign(static_cast<const char *>(xcb_get_property_value(reply)),
            std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    int settle = 0;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settle = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_untilshown [--settle MS] PROGRAM [ARGUMENTS…]\n");
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench_untilshown: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = atom(x, "_NET_WM_NAME");
    const xcb_atom_t netPid = atom(x, "_NET_WM_PID");
    xcb_flush(x);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror("bench_untilshown");
        return 1;
    }
    pollfd events {xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "bench_untilshown: %s ended without showing its window (%s %d)\n", argv[1],
                WIFSIGNALED(status) ? "signal" : "status",
                WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            return 1;
        }
        poll(&events, 1, 10);
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            std::free(event);
            if (!mapped)
                continue;
            std::string title = property(x, window, netName);
            if (title.empty())
                title = property(x, window, XCB_ATOM_WM_NAME);
            if (title != "Quillmint")
                continue;
            const std::string pid = property(x, window, netPid);
            pid_t owner = child;
            if (pid.size() == 4)
                std::memcpy(&owner, pid.data(), 4);
            if (settle > 0)
                usleep(useconds_t(settle) * 1000);
            kill(owner, settle > 0 ? SIGTERM : SIGKILL);
            waitpid(child, &status, 0);
            xcb_disconnect(x);
            return 0;
        }
        if (xcb_connection_has_error(x))
            return 1;
    }
}
