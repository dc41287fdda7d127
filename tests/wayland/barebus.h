#pragma once

// A session bus of its own on which no service can be started, the desktop portal least of all: the
// bus configuration of the test session with an empty service folder.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class BareBus {
public:
    BareBus()
    {
        QFile sessionConfig(qEnvironmentVariable("QUILLMINT_BUS_CONFIG"));
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("services"))
            || !sessionConfig.open(QIODevice::ReadOnly))
            return;
        QString config = QString::fromUtf8(sessionConfig.readAll());
        config.replace(QRegularExpression(QStringLiteral("<servicedir>[^<]*</servicedir>")),
            QStringLiteral("<servicedir>") + m_dir.filePath(QStringLiteral("services"))
                + QStringLiteral("</servicedir>"));
        QFile bareConfig(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!bareConfig.open(QIODevice::WriteOnly) || bareConfig.write(config.toUtf8()) <= 0)
            return;
        bareConfig.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + bareConfig.fileName(), QStringLiteral("--print-address")});
        if (QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~BareBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    /// Empty when the bus did not start.
    QString address() const { return m_address; }
    /// A folder that lives as long as the bus.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
