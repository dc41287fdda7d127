#include "system/linux/xkbnames.h"

#include "core/shortcut.h"
#include "system/keycodes.h"

#include <QGuiApplication>

#include <array>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

struct ContextFree {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct StateFree {
    void operator()(xkb_state *state) const { xkb_state_unref(state); }
};

xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The first level of the key that gives a visible character: level 1 for most keys, a later one
// for keys whose first level is a function (the keypad without NumLock) or a dead key.
std::optional<QString> character(xkb_keymap *keymap, xkb_keycode_t key, xkb_layout_index_t layout)
{
    if (layout >= xkb_keymap_num_layouts_for_key(keymap, key))
        layout = 0;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms) != 1)
            continue;
        std::array<char, 16> utf8 {};
        if (xkb_keysym_to_utf8(syms[0], utf8.data(), utf8.size()) <= 1)
            continue;
        const QString text = QString::fromUtf8(utf8.data());
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace())
            return text;
    }
    return std::nullopt;
}

} // namespace

namespace XkbNames {

std::optional<QString> name(quint32 macKeyCode)
{
    const std::optional<quint32> key = KeyCodes::toXkb(macKeyCode);
    xcb_connection_t *x = connection();
    if (!key || !x)
        return std::nullopt;
    if (!xkb_x11_setup_xkb_extension(x, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(x);
    if (device < 0)
        return std::nullopt;
    const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    const std::unique_ptr<xkb_keymap, KeymapFree> keymap(
        xkb_x11_keymap_new_from_device(context.get(), x, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    // Only the active layout is taken from the server's state; its modifiers are not.
    const std::unique_ptr<xkb_state, StateFree> state(xkb_x11_state_new_from_device(keymap.get(), x, device));
    const xkb_layout_index_t layout = state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    return character(keymap.get(), *key, layout);
}

bool install()
{
    if (!connection())
        return false;
    Shortcut::setLayoutNames(&XkbNames::name);
    return true;
}

} // namespace XkbNames
