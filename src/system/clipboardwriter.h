#pragma once

#include <QString>

/// The system clipboard as the copy path needs it: a code written with the clipboard-manager
/// markers, a change counter as the ownership token, and clearing. Used on the UI thread only.
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;

    /// Replaces the clipboard's contents with `code` as plain text, marked secret, concealed and
    /// transient so that clipboard managers can leave it out of their history.
    virtual void writeCode(const QString &code) = 0;
    /// Increases on every change of the clipboard, this process's own writes and clearing included.
    /// Equal values mean nobody has touched the clipboard in between.
    [[nodiscard]] virtual qint64 changeCount() const = 0;
    /// Empties the clipboard while this process still holds it; another application's contents stay.
    virtual void clear() = 0;
};
