#pragma once

// Another client of the tests' Wayland session, copying as a user's other program would.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

/// Puts `text` on the clipboard from another client. wl-copy stays in the background to serve the
/// text until the clipboard changes hands, so it must not keep the test's output open: a test
/// runner waits for that output to end.
inline bool copyElsewhere(const QString &text)
{
    QProcess copy;
    copy.setProgram(QStringLiteral("sh"));
    copy.setArguments({QStringLiteral("-c"), QStringLiteral("printf %s \"$0\" | wl-copy"), text});
    copy.setStandardInputFile(QProcess::nullDevice());
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    return copy.startDetached();
}

/// Runs wl-paste with `arguments`; its output, or nothing when it gave no answer: it waits for ever
/// on an empty clipboard of KWin 5.27, even when only asked for the types.
inline std::optional<QString> wlPaste(const QStringList &arguments)
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"), arguments);
    // The event loop runs meanwhile: when this process holds the clipboard, it serves the paste.
    if (!QTest::qWaitFor([&paste] { return paste.state() == QProcess::NotRunning; }, 3000)) {
        paste.kill();
        paste.waitForFinished();
        return std::nullopt;
    }
    if (paste.exitStatus() != QProcess::NormalExit || paste.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(paste.readAllStandardOutput());
}

/// A paste in another application; nothing when it got no answer.
inline std::optional<QString> pasted()
{
    return wlPaste({QStringLiteral("--no-newline")});
}
