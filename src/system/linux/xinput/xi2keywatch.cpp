#include "system/linux/xi2keywatch.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

using namespace Qt::StringLiterals;

Xi2KeyWatch::Xi2KeyWatch(const QByteArray &display)
    : m_displayName(display)
{ }

bool Xi2KeyWatch::connect()
{
    if (m_connected)
        return m_display;
    m_connected = true;
    // Elsewhere than on X11 (Wayland with Xwayland) the root window would see only X clients' keys.
    if (qGuiApp && QGuiApplication::platformName() != u"xcb"_s)
        return false;
    m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    if (!m_display)
        return false;
    int event = 0, error = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error)
        || XIQueryVersion(m_display, &major, &minor) != Success || major * 100 + minor < 201) {
        // Raw events reach a client that is not grabbing only from XInput 2.1 on.
        XCloseDisplay(m_display);
        m_display = nullptr;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
    return true;
}

Xi2KeyWatch::~Xi2KeyWatch()
{
    m_notifier.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

bool Xi2KeyWatch::start(std::function<void()> onPaste)
{
    if (!connect())
        return false;
    m_onPaste = std::move(onPaste);
    if (m_watching)
        return true;

    m_controlKeys.clear();
    if (XModifierKeymap *map = XGetModifierMapping(m_display)) {
        for (int slot = 0; slot < map->max_keypermod; ++slot) {
            if (const KeyCode code = map->modifiermap[ControlMapIndex * map->max_keypermod + slot])
                m_controlKeys.insert(code);
        }
        XFreeModifiermap(map);
    }
    select(true);
    // Selected first, then asked: a Control key pressed before the watch began counts, and any change
    // after the selection arrives as an event.
    XSync(m_display, False);
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    m_controlDown.clear();
    for (const int code : m_controlKeys) {
        if (keys[code / 8] & (1 << (code % 8)))
            m_controlDown.insert(code);
    }
    m_watching = true;
    m_notifier->setEnabled(true);
    readEvents();
    return true;
}

void Xi2KeyWatch::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_notifier->setEnabled(false);
    select(false);
    XSync(m_display, False);
    readEvents(); // drops what was queued
    m_controlDown.clear();
}

void Xi2KeyWatch::select(bool watching)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = watching ? int(sizeof bits) : 0;
    mask.mask = bits;
    if (watching) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
}

void Xi2KeyWatch::readEvents()
{
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie *cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
            continue;
        const int type = cookie->evtype;
        const int code = static_cast<const XIRawEvent *>(cookie->data)->detail;
        XFreeEventData(m_display, cookie);
        if (m_watching)
            keyEvent(type, code);
    }
}

void Xi2KeyWatch::keyEvent(int type, int code)
{
    if (m_controlKeys.contains(code)) {
        if (type == XI_RawKeyPress)
            m_controlDown.insert(code);
        else
            m_controlDown.erase(code);
        return;
    }
    if (type != XI_RawKeyPress || m_controlDown.empty() || !isV(code))
        return;
    const std::function<void()> onPaste = m_onPaste; // it may stop the watch
    if (onPaste)
        onPaste();
}

bool Xi2KeyWatch::isV(int code) const
{
    // Read now rather than at the start: the layout may have changed since. Any group counts, as
    // applications find Ctrl+V on the Latin layout when another one is active.
    XkbDescPtr desc = XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!desc)
        return false;
    bool found = false;
    if (code >= desc->min_key_code && code <= desc->max_key_code) {
        for (int group = 0; group < XkbKeyNumGroups(desc, code) && !found; ++group) {
            for (int level = 0; level < XkbKeyGroupWidth(desc, code, group) && !found; ++level) {
                const KeySym sym = XkbKeySymEntry(desc, code, level, group);
                found = sym == XK_v || sym == XK_V;
            }
        }
    }
    XkbFreeKeyboard(desc, 0, True);
    return found;
}

extern "C" PasteKeyWatch *quillmint_make_paste_key_watch()
{
    return new Xi2KeyWatch;
}
