#pragma once

#include "system/clipboardwriter.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// xclip is the other X client. This process serves the selection it owns from its own event loop,
// so every wait here keeps that loop running.

namespace xclip {

using namespace Qt::StringLiterals;

inline bool finish(QProcess &process)
{
    QSignalSpy finished(&process, &QProcess::finished);
    return process.waitForStarted(5000) && (process.state() == QProcess::NotRunning || finished.wait(10000));
}

/// What a reader of the clipboard gets for `target`; nothing when no client offers it.
inline std::optional<QByteArray> read(const QString &target = u"UTF8_STRING"_s)
{
    QProcess process;
    process.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, target});
    if (!finish(process))
        return QByteArray("<xclip did not finish: " + process.errorString().toUtf8() + '>');
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

/// Another client about to copy. Its process starts at once and takes the clipboard only when
/// given the text, so the moment of the copy does not include starting a process.
class OtherClient {
public:
    OtherClient() { m_process.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-i"_s}); }

    /// Copies `text`; true once `watched` has seen the change. xclip stays in the background
    /// serving it until someone else takes the clipboard.
    [[nodiscard]] bool copy(const QByteArray &text, const ClipboardWriter &watched)
    {
        const qint64 before = watched.changeCount();
        m_process.write(text);
        m_process.closeWriteChannel();
        return finish(m_process) && m_process.exitCode() == 0
            && QTest::qWaitFor([&] { return watched.changeCount() != before; }, 5000);
    }

private:
    QProcess m_process;
};

} // namespace xclip

inline char *toString(const std::optional<QByteArray> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
