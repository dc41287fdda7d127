#include "system/linux/x11focus.h"

#include "system/linux/atspifocus.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace X11Focus {

namespace {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    return setup ? xcb_setup_roots_iterator(setup).data->root : XCB_NONE;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

/// The property's bytes; empty when it is absent or of another format.
QByteArray property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint8_t format)
{
    if (name == XCB_NONE)
        return {};
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, false, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->format != format)
        return {};
    return QByteArray(
        static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

std::optional<quint32> cardinal(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const QByteArray bytes = property(c, window, name, type, 32);
    if (bytes.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    quint32 value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

bool windowManagerRunning(xcb_connection_t *c, xcb_window_t root)
{
    return cardinal(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).value_or(XCB_NONE) != XCB_NONE;
}

/// The nearest window from `window` up to the root that carries WM_CLASS (a client window).
xcb_window_t clientOf(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    for (int depth = 0; window != XCB_NONE && window != root && depth < 16; ++depth) {
        if (!property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8).isEmpty())
            return window;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return XCB_NONE;
        window = tree->parent;
    }
    return XCB_NONE;
}

} // namespace

quint32 focusedWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const xcb_window_t root = rootOf(c);
    if (windowManagerRunning(c, root)) {
        const auto active = cardinal(c, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (active && *active != XCB_NONE)
            return *active;
    }
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!reply || reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT || reply->focus == root)
        return 0;
    const xcb_window_t client = clientOf(c, reply->focus, root);
    return client != XCB_NONE ? client : reply->focus;
}

void focus(quint32 window)
{
    xcb_connection_t *c = connection();
    if (!c || window == 0)
        return;
    const xcb_window_t root = rootOf(c);
    if (windowManagerRunning(c, root)) {
        // A pager's request (source 2): window managers honour it without focus-stealing checks.
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(c, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
    } else {
        // A window that has gone away meanwhile only earns an error, which is checked and dropped.
        Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
    }
    // A round trip: once it is answered the server has acted on the request.
    Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

BrowserContext::FrontWindow describe(quint32 window)
{
    BrowserContext::FrontWindow result;
    xcb_connection_t *c = connection();
    // A Wayland client cannot see other windows; the accessibility bus says which application is in front.
    if (!c && QGuiApplication::platformName().startsWith(u"wayland"_s))
        return AtSpiFocus::shared().focusedApplication();
    if (!c || window == 0)
        return result;
    const xcb_window_t client = clientOf(c, window, rootOf(c));
    if (client == XCB_NONE)
        return result;
    // WM_CLASS: instance and class, each ended by a NUL.
    const QList<QByteArray> parts = property(c, client, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8).split('\0');
    result.instance = QString::fromLocal8Bit(parts.value(0));
    result.windowClass = QString::fromLocal8Bit(parts.value(1));
    result.pid = cardinal(c, client, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL).value_or(0);
    return result;
}

} // namespace X11Focus
