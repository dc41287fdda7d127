#pragma once

#include "system/clipboardwriter.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

/// Sees a paste in another application: the paste shortcut (V with Ctrl held, other modifiers
/// allowed) and nothing else of the keys, or, where keys cannot be seen, the clipboard being read.
/// No other key is reported or kept.
class PasteKeyWatch {
public:
    virtual ~PasteKeyWatch() = default;

    /// Starts calling `onPaste` on this thread for every paste shortcut; false when this session
    /// offers no way to watch input. Replaces an earlier callback.
    [[nodiscard]] virtual bool start(std::function<void()> onPaste) = 0;
    /// Stops watching; safe when not started.
    virtual void stop() = 0;
};

/// The paste watch of this system, chosen here and nowhere else: the shortcut through XInput2 on
/// X11; on Wayland, where no client sees another's keys, another application reading the copy from
/// `clipboard`, which must outlive the watch.
std::unique_ptr<PasteKeyWatch> makeSystemPasteKeyWatch(ClipboardWriter &clipboard);
/// Whether that watch looks at keys, and so needs the permission to see input.
[[nodiscard]] bool systemPasteWatchSeesKeys();

/// Clears a copied code after the first paste that follows the copy: 0.4 s after the paste is seen,
/// and only while the clipboard's change counter still shows that copy. The watch ends there or
/// when its window runs out. Lives on the UI thread.
class PasteWatcher {
public:
    /// Both must outlive the watcher. `second` is how long a second of the watch window lasts (tests
    /// shorten it).
    PasteWatcher(
        ClipboardWriter &writer, PasteKeyWatch &keys, std::chrono::milliseconds second = std::chrono::seconds(1));
    ~PasteWatcher();
    PasteWatcher(const PasteWatcher &) = delete;
    PasteWatcher &operator=(const PasteWatcher &) = delete;

    /// Ends any earlier watch, then watches for max(`seconds`, 15) seconds for a paste of the copy
    /// that left the clipboard at `changeCount`. Without input watching nothing is armed.
    void arm(qint64 changeCount, int seconds);
    /// Ends the watch and any clearing still pending; safe when nothing is armed.
    void disarm();
    [[nodiscard]] bool isArmed() const { return m_armed; }

    /// The wait between the paste and the clearing, so the paste itself still gets the code.
    static constexpr std::chrono::milliseconds pasteDelay {400};
    static constexpr int shortestWatchSeconds = 15;

private:
    void pasted();

    ClipboardWriter &m_writer;
    PasteKeyWatch &m_keys;
    std::chrono::milliseconds m_second;
    QTimer m_timeout;
    QTimer m_clearAfterPaste;
    qint64 m_guard = 0;
    bool m_armed = false;
};
