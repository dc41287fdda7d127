#pragma once

#include "core/shortcut.h"
#include "core/timestamp.h"

#include <QByteArray>

#include <optional>

/// The user's settings record, kept in "settings.json".
struct Preferences {
    std::optional<Shortcut> shortcut = Shortcut::defaultShortcut();
    bool typeDirectly = false;
    qint64 clearClipboardAfter = 30; // seconds; 0 keeps the code on the clipboard
    bool lockEnabled = false;
    qint64 lockAfterMinutes = 5; // 0 locks only on sleep or screen lock
    bool showCountdown = false;
    bool clearOnPaste = false;
    std::optional<Timestamp> lastBackup; // written back with the fractions it was read with
    /// What the desktop's remote-desktop portal gave to reopen its typing session without asking
    /// again; empty when it gave nothing. Written only when set.
    QString remoteDesktopToken;

    /// Compact JSON; "shortcut" and "lastBackup" only when set. Without a shortcut the record says
    /// "shortcutRemoved":true instead, which older readers ignore (they give the default shortcut).
    QByteArray toJson() const;
    /// Every key optional (missing or null means the default); a present key of the wrong type fails.
    /// "shortcutRemoved":true without a "shortcut" object means no shortcut.
    static std::optional<Preferences> fromJson(const QByteArray &json);
    /// What a record that does not decode gives: the defaults, but the lock as the record sets it
    /// when its "lockEnabled" is a boolean, so that a flaw elsewhere never turns the lock off.
    static Preferences fromDamagedJson(const QByteArray &json);

    friend bool operator==(const Preferences &, const Preferences &) = default;
};
