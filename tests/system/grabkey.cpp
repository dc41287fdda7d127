// A second X client for the hot-key tests: grabs one key on the root window with each modifier mask
// given, says "held" (or "taken" and exits 3 when the server refuses one), and keeps the grabs
// until its standard input closes.
//
//     grabkey KEYCODE MASK [MASK...]

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: grabkey KEYCODE MASK [MASK...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto key = static_cast<xcb_keycode_t>(std::atoi(argv[1]));
    std::vector<xcb_void_cookie_t> cookies;
    for (int i = 2; i < argc; ++i) {
        const auto mask = static_cast<uint16_t>(std::atoi(argv[i]));
        cookies.push_back(
            xcb_grab_key_checked(connection, 1, root, mask, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool taken = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        xcb_generic_error_t *error = xcb_request_check(connection, cookie);
        taken = taken || error;
        std::free(error);
    }
    std::puts(taken ? "taken" : "held");
    std::fflush(stdout);
    if (taken) {
        xcb_disconnect(connection);
        return 3;
    }
    while (std::getchar() != EOF) { }
    xcb_disconnect(connection);
    return 0;
}
