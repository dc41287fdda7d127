#include "system/pastewatcher.h"

#include "core/sidemodule.h"
#include "system/linux/xi2keywatch.h"

#include <QGuiApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// Loads the XInput2 backend the first time a paste is watched for, so that a start does not load
/// libXi for it. Without its module no paste can be seen.
class DeferredPasteKeyWatch final : public PasteKeyWatch {
public:
    bool start(std::function<void()> onPaste) override
    {
        PasteKeyWatch *real = m_backend.get();
        return real && real->start(std::move(onPaste));
    }
    void stop() override
    {
        if (PasteKeyWatch *real = m_backend.ifMade())
            real->stop();
    }

private:
    SideModule::Lazy<PasteKeyWatch> m_backend {
        quillmint_make_paste_key_watch, "libquillmint-xinput.so", "quillmint_make_paste_key_watch"};
};

/// A paste seen as another application fetching the copy's text from the clipboard's owner. No
/// input is watched at all.
class ClipboardReadWatch final : public PasteKeyWatch {
public:
    explicit ClipboardReadWatch(ClipboardWriter &clipboard)
        : m_clipboard(clipboard)
    { }
    ~ClipboardReadWatch() override { stop(); }
    ClipboardReadWatch(const ClipboardReadWatch &) = delete;
    ClipboardReadWatch &operator=(const ClipboardReadWatch &) = delete;

    bool start(std::function<void()> onPaste) override { return m_clipboard.watchReads(std::move(onPaste)); }
    void stop() override { static_cast<void>(m_clipboard.watchReads({})); }

private:
    ClipboardWriter &m_clipboard;
};

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

} // namespace

std::unique_ptr<PasteKeyWatch> makeSystemPasteKeyWatch(ClipboardWriter &clipboard)
{
    if (onWayland())
        return std::make_unique<ClipboardReadWatch>(clipboard);
    return std::make_unique<DeferredPasteKeyWatch>();
}

bool systemPasteWatchSeesKeys()
{
    return !onWayland();
}

PasteWatcher::PasteWatcher(ClipboardWriter &writer, PasteKeyWatch &keys, std::chrono::milliseconds second)
    : m_writer(writer)
    , m_keys(keys)
    , m_second(second)
{
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timeout, &QTimer::timeout, &m_timeout, [this] { disarm(); });
    m_clearAfterPaste.setSingleShot(true);
    m_clearAfterPaste.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_clearAfterPaste, &QTimer::timeout, &m_clearAfterPaste, [this] {
        if (m_writer.changeCount() == m_guard)
            m_writer.clear();
        disarm();
    });
}

PasteWatcher::~PasteWatcher()
{
    disarm();
}

void PasteWatcher::arm(qint64 changeCount, int seconds)
{
    disarm();
    if (!m_keys.start([this] { pasted(); }))
        return;
    m_guard = changeCount;
    m_armed = true;
    m_timeout.start(m_second * std::max(seconds, shortestWatchSeconds));
}

void PasteWatcher::disarm()
{
    m_keys.stop();
    m_timeout.stop();
    m_clearAfterPaste.stop();
    m_armed = false;
}

void PasteWatcher::pasted()
{
    // One paste is all the watch waits for; later keys are not even looked at.
    m_keys.stop();
    m_timeout.stop();
    m_clearAfterPaste.start(pasteDelay);
}
