#include "system/copycontroller.h"

#include "system/pastewatcher.h"

CopyController::CopyController(ClipboardWriter &writer, PasteWatcher *pasteWatcher)
    : m_writer(writer)
    , m_pasteWatcher(pasteWatcher)
{
    m_clearTimer.setSingleShot(true);
    m_clearTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_clearTimer, &QTimer::timeout, &m_clearTimer, [this] {
        if (m_writer.changeCount() == m_clearGuard)
            m_writer.clear();
    });
}

void CopyController::copy(const QString &code, std::chrono::milliseconds clearAfter, bool clearOnPaste)
{
    m_writer.writeCode(code);
    if (m_pasteWatcher) {
        // An earlier watch guards a copy that is gone now; only this one's may run.
        if (clearOnPaste) {
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(clearAfter).count();
            m_pasteWatcher->arm(m_writer.changeCount(), seconds > 0 ? int(seconds) : 60);
        } else {
            m_pasteWatcher->disarm();
        }
    }
    m_clearTimer.stop();
    if (clearAfter <= std::chrono::milliseconds::zero())
        return;
    // Read after the write, so the write's own change is inside the guard.
    m_clearGuard = m_writer.changeCount();
    m_clearTimer.start(clearAfter);
}
