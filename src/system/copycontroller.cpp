#include "system/copycontroller.h"

CopyController::CopyController(ClipboardWriter &writer)
    : m_writer(writer)
{
    m_clearTimer.setSingleShot(true);
    m_clearTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_clearTimer, &QTimer::timeout, &m_clearTimer, [this] {
        if (m_writer.changeCount() == m_clearGuard)
            m_writer.clear();
    });
}

void CopyController::copy(const QString &code, std::chrono::milliseconds clearAfter)
{
    m_writer.writeCode(code);
    m_clearTimer.stop();
    if (clearAfter <= std::chrono::milliseconds::zero())
        return;
    // Read after the write, so the write's own change is inside the guard.
    m_clearGuard = m_writer.changeCount();
    m_clearTimer.start(clearAfter);
}
