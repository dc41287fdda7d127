#include "system/linux/x11hotkeys.h"

#include "system/keycodes.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// The modifier map of every common X setup: Alt on Mod1, NumLock on Mod2, Super on Mod4.
constexpr quint16 altMask = XCB_MOD_MASK_1;
constexpr quint16 numLockMask = XCB_MOD_MASK_2;
constexpr quint16 superMask = XCB_MOD_MASK_4;
constexpr quint16 capsLockMask = XCB_MOD_MASK_LOCK;
constexpr std::array<quint16, 4> lockVariants {0, numLockMask, capsLockMask, numLockMask | capsLockMask};
// What a press must match; locks are left out, the pointer buttons and the keyboard group too.
constexpr quint16 significantMask = 0xFF & ~(numLockMask | capsLockMask);

quint16 xModifiers(quint32 carbon)
{
    quint16 mask = 0;
    if (carbon & Shortcut::command)
        mask |= XCB_MOD_MASK_CONTROL;
    if (carbon & Shortcut::option)
        mask |= altMask;
    if (carbon & Shortcut::shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (carbon & Shortcut::control)
        mask |= superMask;
    return mask;
}

// Waits until the server has handled everything sent so far, so that a released grab is free for
// the next client that asks.
void sync(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

std::unique_ptr<X11Hotkeys> X11Hotkeys::create()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::unique_ptr<X11Hotkeys>(new X11Hotkeys(connection, screen->root));
}

X11Hotkeys::X11Hotkeys(xcb_connection_t *connection, quint32 root)
    : m_connection(connection)
    , m_root(root)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Hotkeys::~X11Hotkeys()
{
    // The connection belongs to the application and is gone once it is.
    if (QCoreApplication::instance()) {
        releaseAll();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

QSet<quint32> X11Hotkeys::grab(const QList<Binding> &bindings)
{
    QSet<quint32> refused;
    for (const Binding &binding : bindings) {
        const std::optional<quint32> keyCode = KeyCodes::toXkb(binding.shortcut.keyCode);
        const Grab grab {binding.id, quint8(keyCode.value_or(0)), xModifiers(binding.shortcut.modifiers)};
        if (keyCode && grabOne(grab))
            m_grabs.append(grab);
        else
            refused.insert(binding.id);
    }
    return refused;
}

bool X11Hotkeys::grabOne(const Grab &grab)
{
    std::array<xcb_void_cookie_t, lockVariants.size()> cookies {};
    for (size_t i = 0; i < lockVariants.size(); ++i) {
        // Not owner_events: even with one of our own windows focused the press comes to the root.
        cookies[i] = xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | lockVariants[i], grab.keyCode,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    std::array<bool, lockVariants.size()> held {};
    for (size_t i = 0; i < lockVariants.size(); ++i) {
        // BadAccess says another client holds the combination; any other error refuses it as well.
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookies[i]);
        held[i] = !error;
        refused = refused || error;
        std::free(error);
    }
    if (refused) {
        // Half a grab would swallow the key in some lock states and not in others.
        for (size_t i = 0; i < lockVariants.size(); ++i) {
            if (held[i])
                ungrab(grab, lockVariants[i]);
        }
        sync(m_connection);
    }
    return !refused;
}

void X11Hotkeys::ungrab(const Grab &grab, quint16 lockModifiers)
{
    xcb_ungrab_key(m_connection, grab.keyCode, m_root, grab.modifiers | lockModifiers);
}

void X11Hotkeys::releaseAll()
{
    if (m_grabs.isEmpty())
        return;
    for (const Grab &grab : std::as_const(m_grabs)) {
        for (quint16 variant : lockVariants)
            ungrab(grab, variant);
    }
    m_grabs.clear();
    sync(m_connection);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    if (press->event != m_root)
        return false;
    for (const Grab &grab : std::as_const(m_grabs)) {
        if (press->detail == grab.keyCode && (press->state & significantMask) == grab.modifiers) {
            if (pressed)
                pressed(grab.id);
            return true;
        }
    }
    return false;
}
