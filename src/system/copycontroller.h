#pragma once

#include "system/clipboardwriter.h"

#include <QTimer>

#include <chrono>

class PasteWatcher;

/// Copies codes and removes them again after a delay, but only while the clipboard still holds
/// that very copy: the writer's change counter is the ownership token. At most one clearing is
/// pending; a new copy replaces it. Lives on the UI thread.
class CopyController {
public:
    /// `writer` and `pasteWatcher` must outlive the controller; without a watcher no copy is
    /// cleared on paste.
    explicit CopyController(ClipboardWriter &writer, PasteWatcher *pasteWatcher = nullptr);
    CopyController(const CopyController &) = delete;
    CopyController &operator=(const CopyController &) = delete;

    /// Writes `code` and cancels the pending clearing. With a positive `clearAfter` the clipboard is
    /// emptied that long from now, unless anything (another application, a newer copy) changed it
    /// in between; zero or less leaves the code in place. With `clearOnPaste` the first paste within
    /// the clearing delay (a minute when there is none) removes it too, under the same guard.
    void copy(const QString &code, std::chrono::milliseconds clearAfter, bool clearOnPaste = false);
    /// The writer's change counter, for watches that guard their own clearing the same way.
    [[nodiscard]] qint64 changeCount() const { return m_writer.changeCount(); }

private:
    ClipboardWriter &m_writer;
    PasteWatcher *m_pasteWatcher;
    QTimer m_clearTimer;
    qint64 m_clearGuard = 0;
};
