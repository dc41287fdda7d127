#include "system/linux/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString passwordManagerHint = u"x-kde-passwordManagerHint"_s;
const QString concealedType = u"org.nspasteboard.ConcealedType"_s;
const QString transientType = u"org.nspasteboard.TransientType"_s;

bool isMarker(const QString &mimeType)
{
    return mimeType == passwordManagerHint || mimeType == concealedType || mimeType == transientType;
}

} // namespace

/// The requests for one copy's data. Shared with that copy's QMimeData, which Qt owns and may keep
/// after the writer is gone; end() cuts it off from the writer.
class CopyReads {
public:
    explicit CopyReads(std::function<void()> onRead)
        : m_onRead(std::move(onRead))
    { }

    void setOnRead(std::function<void()> onRead) { m_onRead = std::move(onRead); }
    /// From here on requests come from other clients: Qt looks at the text itself while it takes a
    /// new copy (Qt 6.4 on Wayland fills in the UTF-8 type from it).
    void begin()
    {
        m_begun = true;
        m_begunAt = std::chrono::steady_clock::now();
    }
    void end()
    {
        m_begun = false;
        m_onRead = nullptr;
    }

    void requested(const QString &mimeType)
    {
        if (!m_begun)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Requests name no client, so a clipboard manager's reading is told from a paste by time.
        // One that keeps every copy fetches the text at once (wl-paste --watch: 10 ms here), long
        // before a user could have pasted anywhere else. One that honours the markers asks for
        // them first and then leaves the text alone; one that asks and reads the text anyway does
        // so straight after. Listing the types asks for nothing and is not seen at all.
        if (now - m_begunAt < QtClipboard::justCopied)
            return;
        if (isMarker(mimeType)) {
            m_markerAskedAt = now;
            return;
        }
        if (m_markerAskedAt && now - *m_markerAskedAt < QtClipboard::managerReading)
            return;
        // A copy, since the callback may end this very watch.
        if (const std::function<void()> onRead = m_onRead)
            onRead();
    }

private:
    std::function<void()> m_onRead;
    bool m_begun = false;
    std::chrono::steady_clock::time_point m_begunAt;
    std::optional<std::chrono::steady_clock::time_point> m_markerAskedAt;
};

namespace {

/// The copy's data, telling its CopyReads about every request for it.
class WatchedMimeData final : public QMimeData {
public:
    explicit WatchedMimeData(std::shared_ptr<CopyReads> reads)
        : m_reads(std::move(reads))
    { }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        m_reads->requested(mimeType);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<CopyReads> m_reads;
};

} // namespace

QtClipboard::QtClipboard()
    : m_wayland(QGuiApplication::platformName().startsWith(u"wayland"_s))
{
    // dataChanged is the Clipboard mode's share of QClipboard::changed: our own writes and clearing
    // emit it at once, other clients' copies once the X server's XFixes notice arrives. A Wayland
    // compositor also sends our own copy back to us whenever a window of ours has the focus (KWin
    // twice after each copy); while we still own the clipboard, nobody else has changed it, and
    // our own writes are counted where they are made.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!m_wayland || !QGuiApplication::clipboard()->ownsClipboard())
            ++m_changeCount;
    });
}

QtClipboard::~QtClipboard()
{
    if (m_reads)
        m_reads->end();
}

void QtClipboard::writeCode(const QString &code)
{
    if (m_reads)
        m_reads->end();
    m_reads = std::make_shared<CopyReads>(m_onRead);
    auto *data = new WatchedMimeData(m_reads);
    data->setText(code);
    // KDE's Klipper and others read this hint; the two nspasteboard types are the wider convention.
    data->setData(passwordManagerHint, "secret"_ba);
    data->setData(concealedType, {});
    data->setData(transientType, {});
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    if (m_wayland)
        ++m_changeCount;
    m_reads->begin();
}

void QtClipboard::clear()
{
    // QClipboard::clear() would also take the selection away from another owner.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard->clear(QClipboard::Clipboard);
}

bool QtClipboard::watchReads(std::function<void()> onRead)
{
    m_onRead = std::move(onRead);
    if (m_reads)
        m_reads->setOnRead(m_onRead);
    return true;
}

bool QtClipboard::clearsInBackground()
{
    // Mutter takes a clipboard change only from the client with the focus, clearing included.
    if (!QGuiApplication::platformName().startsWith(u"wayland"_s))
        return true;
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    return !desktops.contains("GNOME");
}
