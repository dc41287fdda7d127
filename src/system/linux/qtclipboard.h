#pragma once

#include "system/clipboardwriter.h"

#include <QObject>

#include <chrono>
#include <memory>

class CopyReads;

/// The clipboard through QClipboard (Clipboard mode, not the X11 primary selection). The contents
/// are served by this process for as long as it owns the clipboard; every request for them reaches
/// the copy's QMimeData here, which is how reads are seen. Needs a QGuiApplication.
class QtClipboard final : public QObject, public ClipboardWriter {
public:
    QtClipboard();
    ~QtClipboard() override;

    void writeCode(const QString &code) override;
    qint64 changeCount() const override { return m_changeCount; }
    void clear() override;
    bool canClearInBackground() const override { return clearsInBackground(); }
    bool watchReads(std::function<void()> onRead) override;

    /// Whether the compositor of this session lets a client without the focus empty the clipboard:
    /// everywhere but on GNOME's Wayland session.
    [[nodiscard]] static bool clearsInBackground();

    /// Requests this soon after a copy come from clipboard managers that fetch every new copy; a
    /// user cannot have pasted elsewhere yet. Missing a quick paste only leaves the code to the
    /// timed clearing or the next paste, while taking a manager's read for one would clear the
    /// code before the user's paste, so this errs long.
    static constexpr std::chrono::milliseconds justCopied {500};
    /// A request for the text this soon after a request for a marker belongs to the clipboard
    /// manager that asked for the marker, not to a paste.
    static constexpr std::chrono::milliseconds managerReading {1000};

private:
    qint64 m_changeCount = 0;
    bool m_wayland = false;
    std::shared_ptr<CopyReads> m_reads; // of the latest copy
    std::function<void()> m_onRead;
};
