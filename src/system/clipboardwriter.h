#pragma once

#include <QString>

#include <functional>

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
    /// Whether clear() still works while another application has the keyboard focus, which is where
    /// every timed or after-paste clearing runs. Some compositors refuse it.
    [[nodiscard]] virtual bool canClearInBackground() const { return true; }
    /// Starts calling `onRead` on this thread each time another application fetches the current
    /// copy's text, except what clipboard managers fetch (at once after the copy, or straight after
    /// asking for the markers); false where this clipboard cannot tell. Replaces an earlier
    /// callback; an empty one stops the calls.
    [[nodiscard]] virtual bool watchReads(std::function<void()> onRead)
    {
        static_cast<void>(onRead);
        return false;
    }
};
