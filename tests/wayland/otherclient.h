#pragma once

// Another client of the tests' Wayland session, copying as a user's other program would.

#include <QProcess>
#include <QString>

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
