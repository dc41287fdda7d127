#include "system/linux/xtesttyper.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <xkbcommon/xkbcommon.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How long a spare key keeps its borrowed keysym after the last character typed with it. The
// receiving client fetches the new keymap only when it reads the mapping notice, and it must still
// find the keysym there; the last typed key's events are long queued by then.
constexpr auto spareKeyHold = 200ms;

struct XkbDescFree {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, 0, True); }
};
struct ModifierMapFree {
    void operator()(XModifierKeymap *map) const { XFreeModifiermap(map); }
};

KeySym keysymFor(char32_t c)
{
    if (c == U'\n' || c == U'\r')
        return XK_Return;
    if (c == U'\t')
        return XK_Tab;
    return xkb_utf32_to_keysym(c);
}

// Keys that only set a modifier while held; latching, locking and group-switching keys would leave
// state behind if pressed to reach a level.
bool isPlainModifier(KeySym sym)
{
    switch (sym) {
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_Control_L:
    case XK_Control_R:
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
    case XK_Super_L:
    case XK_Super_R:
    case XK_Hyper_L:
    case XK_Hyper_R:
    case XK_ISO_Level3_Shift:
    case XK_ISO_Level5_Shift:
        return true;
    default:
        return false;
    }
}

struct Stroke {
    KeyCode key = 0;
    std::vector<KeyCode> modifiers; // pressed in order around the key
};

/// The keymap as typing needs it: read fresh for every text, since the layout may change at any time.
class Keymap {
public:
    Keymap(Display *display, int group)
        : m_group(group)
        , m_desc(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd))
        , m_modifierMap(XGetModifierMapping(display))
    {
        if (!m_desc || !m_modifierMap)
            return;
        for (int index = 0; index < 8; ++index) {
            for (int slot = 0; slot < m_modifierMap->max_keypermod; ++slot) {
                const KeyCode code = m_modifierMap->modifiermap[index * m_modifierMap->max_keypermod + slot];
                if (code == 0)
                    continue;
                m_isModifier[code] = true;
                if (!m_press[index] && XkbKeyNumSyms(m_desc.get(), code) > 0
                    && isPlainModifier(XkbKeySymEntry(m_desc.get(), code, 0, 0)))
                    m_press[index] = code;
            }
        }
    }

    bool valid() const { return m_desc && m_modifierMap; }
    bool isModifierKey(KeyCode code) const { return m_isModifier[code]; }

    /// The key and the modifiers that give `sym` in the current group with the fewest modifiers held.
    std::optional<Stroke> find(KeySym sym) const
    {
        std::optional<Stroke> best;
        XkbDescPtr desc = m_desc.get();
        for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
            const int groups = XkbKeyNumGroups(desc, code);
            if (groups == 0)
                continue;
            const int group = m_group % groups;
            const int width = XkbKeyGroupWidth(desc, code, group);
            for (int level = 0; level < width; ++level) {
                if (XkbKeySymEntry(desc, code, level, group) != sym)
                    continue;
                const std::optional<std::vector<KeyCode>> modifiers = modifiersFor(KeyCode(code), group, level);
                if (modifiers && (!best || modifiers->size() < best->modifiers.size()))
                    best = Stroke {KeyCode(code), *modifiers};
            }
            if (best && best->modifiers.empty())
                break;
        }
        return best;
    }

    /// Key codes without any keysym, free to borrow.
    std::vector<KeyCode> spareKeys() const
    {
        std::vector<KeyCode> spare;
        for (int code = m_desc->min_key_code; code <= m_desc->max_key_code; ++code) {
            if (XkbKeyNumSyms(m_desc.get(), code) == 0 && !m_isModifier[code])
                spare.push_back(KeyCode(code));
        }
        return spare;
    }

private:
    std::optional<std::vector<KeyCode>> modifiersFor(KeyCode code, int group, int level) const
    {
        if (level == 0)
            return std::vector<KeyCode> {};
        XkbKeyTypePtr type = XkbKeyKeyType(m_desc.get(), code, group);
        std::optional<unsigned> fewest;
        for (int i = 0; i < type->map_count; ++i) {
            const XkbKTMapEntryRec &entry = type->map[i];
            if (!entry.active || entry.level != level || !reachable(entry.mods.mask))
                continue;
            if (!fewest || std::popcount(entry.mods.mask) < std::popcount(*fewest))
                fewest = entry.mods.mask;
        }
        if (!fewest)
            return std::nullopt;
        std::vector<KeyCode> keys;
        for (int index = 0; index < 8; ++index) {
            if (*fewest & (1u << index))
                keys.push_back(m_press[index]);
        }
        return keys;
    }

    bool reachable(unsigned mask) const
    {
        for (int index = 0; index < 8; ++index) {
            if ((mask & (1u << index)) && !m_press[index])
                return false;
        }
        return true;
    }

    int m_group;
    std::unique_ptr<XkbDescRec, XkbDescFree> m_desc;
    std::unique_ptr<XModifierKeymap, ModifierMapFree> m_modifierMap;
    KeyCode m_press[8] = {}; // a key that sets each of the eight modifiers, 0 when none does plainly
    bool m_isModifier[256] = {};
};

/// Keysyms lent to spare key codes, given back together once the keys typed with them are delivered.
class BorrowedKeys {
public:
    BorrowedKeys(Display *display, std::vector<KeyCode> spare)
        : m_display(display)
        , m_spare(std::move(spare))
    { }
    ~BorrowedKeys() { giveBack(); }

    std::optional<KeyCode> lend(KeySym sym)
    {
        if (const auto found = m_lent.find(sym); found != m_lent.end())
            return found->second;
        if (m_lent.size() == m_spare.size())
            giveBack();
        if (m_spare.empty())
            return std::nullopt;
        const KeyCode code = m_spare[m_lent.size()];
        XChangeKeyboardMapping(m_display, code, 1, &sym, 1);
        XSync(m_display, False);
        m_lent.emplace(sym, code);
        return code;
    }

    void giveBack()
    {
        if (m_lent.empty())
            return;
        XSync(m_display, False);
        std::this_thread::sleep_for(spareKeyHold);
        KeySym none = NoSymbol;
        for (const auto &[sym, code] : m_lent)
            XChangeKeyboardMapping(m_display, code, 1, &none, 1);
        XSync(m_display, False);
        m_lent.clear();
    }

private:
    Display *m_display;
    std::vector<KeyCode> m_spare;
    std::map<KeySym, KeyCode> m_lent;
};

void press(Display *display, KeyCode code, bool down)
{
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

} // namespace

XTestTyper::XTestTyper(const QByteArray &display)
    : m_displayName(display)
{ }

Display *XTestTyper::display() const
{
    if (m_connected)
        return m_display;
    m_connected = true;
    // Elsewhere than on X11 (Wayland with Xwayland) the focused window would not be an X window.
    if (qGuiApp && QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    if (!m_display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
    return m_display;
}

XTestTyper::~XTestTyper()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestTyper::canType() const
{
    return display() && m_hasXTest;
}

void XTestTyper::type(const QString &text)
{
    if (!canType() || text.isEmpty())
        return;
    XkbStateRec state {};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    const Keymap keymap(m_display, state.group);
    if (!keymap.valid())
        return;

    // A modifier still held (Alt of Alt+Return) would turn the digits into shortcuts. Pressing and
    // releasing it through XTest ends it on the core keyboard whichever device holds it; the press
    // itself is dropped there, as the key is down already, so no lone modifier tap is seen.
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    for (int code = 8; code < 256; ++code) {
        if ((keys[code / 8] & (1 << (code % 8))) && keymap.isModifierKey(KeyCode(code))) {
            press(m_display, KeyCode(code), true);
            press(m_display, KeyCode(code), false);
        }
    }
    if (state.latched_mods)
        XkbLatchModifiers(m_display, XkbUseCoreKbd, state.latched_mods, 0);
    if (state.locked_mods)
        XkbLockModifiers(m_display, XkbUseCoreKbd, state.locked_mods, 0);
    XSync(m_display, False);

    {
        BorrowedKeys borrowed(m_display, keymap.spareKeys());
        for (const char32_t c : text.toUcs4()) {
            const KeySym sym = keysymFor(c);
            if (sym == NoSymbol)
                continue;
            Stroke stroke;
            if (std::optional<Stroke> found = keymap.find(sym)) {
                stroke = std::move(*found);
            } else if (const std::optional<KeyCode> lent = borrowed.lend(sym)) {
                stroke.key = *lent;
            } else {
                continue;
            }
            for (const KeyCode modifier : stroke.modifiers)
                press(m_display, modifier, true);
            press(m_display, stroke.key, true);
            press(m_display, stroke.key, false);
            for (auto modifier = stroke.modifiers.rbegin(); modifier != stroke.modifiers.rend(); ++modifier)
                press(m_display, *modifier, false);
            XFlush(m_display);
            std::this_thread::sleep_for(characterPause);
        }
    }

    if (state.locked_mods)
        XkbLockModifiers(m_display, XkbUseCoreKbd, state.locked_mods, state.locked_mods);
    XSync(m_display, False);
}

extern "C" Typer *quillmint_make_typer()
{
    return new XTestTyper;
}
