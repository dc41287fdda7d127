#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

/// The global shortcut: a macOS virtual key code (a key position) and Carbon modifier bits, so a
/// settings file means the same on every system. Shown in the Linux form, e.g. "Ctrl+Alt+6".
struct Shortcut {
    enum Modifier : quint32 { command = 256, shift = 512, option = 2048, control = 4096 };

    quint32 keyCode = 22;
    quint32 modifiers = option | command;

    /// Key 22 ("6") with Option and Command, i.e. Ctrl+Alt+6 here.
    static Shortcut defaultShortcut() { return {}; }

    /// Modifiers in the order Ctrl, Alt, Shift, Super, then the key name, joined with "+".
    QString display() const;
    /// Fixed names for the special keys, else the layout's character, else "#" and the code.
    static QString keyName(quint32 keyCode);
    /// Installed by the platform layer; answers the character a key position carries in the current layout.
    using LayoutNames = std::function<std::optional<QString>(quint32 keyCode)>;
    static void setLayoutNames(LayoutNames names);

    /// Combination of a key press; nothing unless Ctrl, Alt or Super is held.
    /// Ctrl maps to Command, Alt to Option, Shift to Shift and Super (Qt's Meta) to Control.
    static std::optional<Shortcut> fromKey(quint32 keyCode, Qt::KeyboardModifiers modifiers);

    /// {"keyCode":…, "modifiers":…}
    QByteArray toJson() const;
    /// Both members required as integers in the unsigned 32-bit range.
    static std::optional<Shortcut> fromJson(const QJsonValue &value);

    friend bool operator==(const Shortcut &, const Shortcut &) = default;
    friend size_t qHash(const Shortcut &shortcut, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers);
    }
};
