#pragma once

// The compositor's own view of the windows, which a Wayland client cannot see by itself: a short
// KWin script lists them (or activates one) and reports back over the session bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

class KWinWindows : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillmint.tests.Windows")
public:
    struct Windows {
        QStringList captions;
        QString active; // empty when no window has the focus
    };

    KWinWindows()
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        m_registered = QDBusConnection::sessionBus().registerObject(
            QStringLiteral("/kwinwindows"), this, QDBusConnection::ExportScriptableSlots);
    }
    ~KWinWindows() override { QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/kwinwindows")); }

    /// The windows on screen and the one with the keyboard focus, or nothing when KWin did not answer.
    std::optional<Windows> list() { return run(QString()); }
    /// Gives the keyboard focus to the window with this caption, as a click on it would.
    bool activate(const QString &caption) { return run(caption).has_value(); }

public Q_SLOTS:
    Q_SCRIPTABLE void report(const QString &captions, const QString &active)
    {
        m_answer = Windows {captions.split(QLatin1Char('\n'), Qt::SkipEmptyParts), active};
        m_loop.quit();
    }

private:
    std::optional<Windows> run(const QString &activate)
    {
        if (!m_registered || !m_dir.isValid())
            return std::nullopt;
        const QString name = QStringLiteral("quillmint-tests-%1").arg(++m_serial);
        const QString path = m_dir.filePath(name + QStringLiteral(".js"));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return std::nullopt;
        const auto quoted = [](QString text) -> QString {
            text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            return QLatin1Char('"') + text + QLatin1Char('"');
        };
        script.write(
            QStringLiteral("var list = workspace.clientList(); var names = [];\n"
                           "var wanted = %1;\n"
                           "for (var i = 0; i < list.length; ++i) {\n"
                           "    names.push(list[i].caption);\n"
                           "    if (wanted !== \"\" && list[i].caption === wanted) workspace.activeClient = list[i];\n"
                           "}\n"
                           "var active = workspace.activeClient ? workspace.activeClient.caption : \"\";\n"
                           "callDBus(%2, \"/kwinwindows\", \"org.quillmint.tests.Windows\", \"report\",\n"
                           "    names.join(\"\\n\"), active);\n")
                .arg(quoted(activate), quoted(QDBusConnection::sessionBus().baseService()))
                .toUtf8());
        script.close();
        const auto kwin = [](const QString &method, const QVariantList &arguments) {
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), method);
            call.setArguments(arguments);
            return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        };
        m_answer.reset();
        if (kwin(QStringLiteral("loadScript"), {path, name}).type() != QDBusMessage::ReplyMessage
            || kwin(QStringLiteral("start"), {}).type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        m_deadline.start(5000);
        if (!m_answer)
            m_loop.exec();
        m_deadline.stop();
        kwin(QStringLiteral("unloadScript"), {name});
        return m_answer;
    }

    bool m_registered = false;
    QTemporaryDir m_dir;
    QEventLoop m_loop;
    QTimer m_deadline;
    std::optional<Windows> m_answer;
    int m_serial = 0;
};
