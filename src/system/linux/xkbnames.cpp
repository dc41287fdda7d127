#include "system/linux/xkbnames.h"

#include "core/shortcut.h"
#include "system/keycodes.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xkbcommon/xkbcommon.h>

// The XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace {

struct ReplyFree {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, ReplyFree>;

xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The first level of the key that gives a visible character: level 1 for most keys, a later one
// for keys whose first level is a function (the keypad without NumLock) or a dead key.
std::optional<QString> character(const xkb_keysym_t *syms, int count)
{
    for (int level = 0; level < count; ++level) {
        std::array<char, 16> utf8 {};
        if (xkb_keysym_to_utf8(syms[level], utf8.data(), utf8.size()) <= 1)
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
    if (!key || *key > 255 || !x)
        return std::nullopt;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(x, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return std::nullopt;
    // Only the one key's symbols, the level counts of the key types and the active group: a whole
    // keymap would cost a dozen requests and its compilation, a millisecond or two for one name. The
    // three requests go out together and cost one round trip.
    const auto use = xcb_xkb_use_extension(x, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
    const auto state = xcb_xkb_get_state(x, XCB_XKB_ID_USE_CORE_KBD);
    const auto map = xcb_xkb_get_map(x, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_TYPES, XCB_XKB_MAP_PART_KEY_SYMS,
        0, 0, xcb_keycode_t(*key), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const ReplyPtr<xcb_xkb_use_extension_reply_t> used(xcb_xkb_use_extension_reply(x, use, nullptr));
    const ReplyPtr<xcb_xkb_get_state_reply_t> active(xcb_xkb_get_state_reply(x, state, nullptr));
    const ReplyPtr<xcb_xkb_get_map_reply_t> keys(xcb_xkb_get_map_reply(x, map, nullptr));
    if (!used || !used->supported || !active || !keys || keys->nKeySyms != 1 || keys->firstType != 0)
        return std::nullopt;

    xcb_xkb_get_map_map_t parts {};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(keys.get()), keys->nTypes, keys->nKeySyms, keys->nKeyActions,
        keys->totalActions, keys->totalKeyBehaviors, keys->virtualMods, keys->totalKeyExplicit, keys->totalModMapKeys,
        keys->totalVModMapKeys, keys->present, &parts);
    std::vector<int> levels;
    for (auto type = xcb_xkb_get_map_map_types_rtrn_iterator(keys.get(), &parts); type.rem;
         xcb_xkb_key_type_next(&type))
        levels.push_back(type.data->numLevels);
    const xcb_xkb_key_sym_map_t *symbols = xcb_xkb_get_map_map_syms_rtrn_iterator(keys.get(), &parts).data;

    // The server's group is already brought into the keyboard's range; a key with fewer groups than
    // the keyboard shows its first. XKB has four groups at most.
    const int groups = std::min(symbols->groupInfo & 0x0f, 4);
    if (groups == 0)
        return std::nullopt;
    const int group = active->group < groups ? active->group : 0;
    const int type = symbols->kt_index[group];
    const int width = symbols->width;
    const int count = std::min(type < int(levels.size()) ? levels[type] : 1, width);
    if ((group + 1) * width > symbols->nSyms)
        return std::nullopt;
    return character(xcb_xkb_key_sym_map_syms(symbols) + group * width, count);
}

namespace {

/// A US keyboard's keymap, compiled on first use (a millisecond or two) and kept.
xkb_keymap *usKeymap()
{
    struct Free {
        void operator()(xkb_context *context) const { xkb_context_unref(context); }
        void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
    };
    static const std::unique_ptr<xkb_keymap, Free> keymap = [] {
        const std::unique_ptr<xkb_context, Free> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        const xkb_rule_names names {nullptr, "pc105", "us", nullptr, nullptr};
        return std::unique_ptr<xkb_keymap, Free>(
            context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr);
    }();
    return keymap.get();
}

/// The symbols of a key position's first level on a US keyboard.
int usSymbols(quint32 macKeyCode, const xkb_keysym_t **syms)
{
    const std::optional<quint32> key = KeyCodes::toXkb(macKeyCode);
    xkb_keymap *keymap = usKeymap();
    return key && keymap ? xkb_keymap_key_get_syms_by_level(keymap, *key, 0, 0, syms) : 0;
}

} // namespace

std::optional<quint32> usKeysym(quint32 macKeyCode)
{
    const xkb_keysym_t *syms = nullptr;
    return usSymbols(macKeyCode, &syms) > 0 ? std::optional<quint32>(syms[0]) : std::nullopt;
}

std::optional<QString> usName(quint32 macKeyCode)
{
    const xkb_keysym_t *syms = nullptr;
    const int count = usSymbols(macKeyCode, &syms);
    return count > 0 ? character(syms, count) : std::nullopt;
}

bool install()
{
    if (connection()) {
        Shortcut::setLayoutNames(&XkbNames::name);
        return true;
    }
    // A Wayland client is not told the layout before it has the keyboard focus, and the desktop
    // portal binds shortcuts by their US symbols: name the keys as that binding does.
    if (QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"))) {
        Shortcut::setLayoutNames(&XkbNames::usName);
        return true;
    }
    return false;
}

} // namespace XkbNames
