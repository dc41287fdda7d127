#pragma once

#include <QProcess>
#include <QStringList>

// The X server's keyboard driven from outside, as a user or another tool would: xdotool presses keys,
// setxkbmap switches the layout, xkbcomp dumps the keymap.

namespace keyboard {

/// Runs `program` and gives its standard output; empty when it failed.
inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

inline bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool setLayout(const QString &layout)
{
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), {layout});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// The symbols part of the server's keymap: which key gives which keysyms.
inline QByteArray symbols()
{
    const QByteArray keymap = run(
        QStringLiteral("xkbcomp"), {QStringLiteral("-xkb"), qEnvironmentVariable("DISPLAY"), QStringLiteral("-")});
    const qsizetype begin = keymap.indexOf("xkb_symbols");
    return begin < 0 ? QByteArray() : keymap.mid(begin);
}

} // namespace keyboard
