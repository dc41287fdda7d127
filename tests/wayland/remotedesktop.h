#pragma once

// The keyboard of the desktop's remote-desktop portal, as a second client of the tests' Wayland
// session: key presses the compositor handles as if a user made them.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <initializer_list>

class RemoteDesktopKeyboard : public QObject {
    Q_OBJECT
public:
    RemoteDesktopKeyboard()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("remote-desktop")))
    { }
    ~RemoteDesktopKeyboard() override
    {
        if (!m_session.isEmpty()) {
            m_bus.call(QDBusMessage::createMethodCall(
                service(), m_session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("remote-desktop"));
    }

    /// Opens a session with the keyboard; an error message, empty when it worked.
    QString start()
    {
        QVariantMap results;
        if (!request(
                QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), token()}}, &results))
            return QStringLiteral("CreateSession failed");
        m_session = results.value(QStringLiteral("session_handle")).toString();
        const QVariant session = QVariant::fromValue(QDBusObjectPath(m_session));
        if (!request(QStringLiteral("SelectDevices"), {session}, {{QStringLiteral("types"), uint(1)}}, &results))
            return QStringLiteral("SelectDevices failed");
        if (!request(QStringLiteral("Start"), {session, QString()}, {}, &results))
            return QStringLiteral("Start failed");
        return {};
    }

    /// Presses the evdev key codes in order and lets go of them in reverse.
    bool press(std::initializer_list<int> codes)
    {
        bool sent = true;
        for (const int code : codes)
            sent = key(code, 1) && sent;
        for (auto it = std::rbegin(codes); it != std::rend(codes); ++it)
            sent = key(*it, 0) && sent;
        return sent;
    }

    /// One key going down (`down`) or up.
    bool send(int code, bool down) { return key(code, down ? 1 : 0); }

private Q_SLOTS:
    void response(uint code, const QVariantMap &results)
    {
        m_code = code;
        m_results = results;
        m_loop.quit();
    }

private:
    static QString service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    QString token() { return QStringLiteral("tests%1").arg(++m_serial); }

    bool key(int code, uint state)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service(), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.RemoteDesktop"), QStringLiteral("NotifyKeyboardKeycode"));
        call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap() << code << state;
        return m_bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

    bool request(const QString &method, QVariantList arguments, QVariantMap options, QVariantMap *results)
    {
        const QString handle = token();
        options.insert(QStringLiteral("handle_token"), handle);
        QString sender = m_bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path
            = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + handle;
        if (!m_bus.connect(service(), path, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap))))
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(service(), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.RemoteDesktop"), method);
        arguments.append(options);
        call.setArguments(arguments);
        m_code = 99;
        if (m_bus.call(call, QDBus::Block, 10000).type() != QDBusMessage::ReplyMessage)
            return false;
        QTimer::singleShot(10000, &m_loop, &QEventLoop::quit);
        if (m_code == 99)
            m_loop.exec();
        m_bus.disconnect(service(), path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
            this, SLOT(response(uint, QVariantMap)));
        *results = m_results;
        return m_code == 0;
    }

    QDBusConnection m_bus;
    QString m_session;
    QEventLoop m_loop;
    uint m_code = 99;
    QVariantMap m_results;
    int m_serial = 0;
};
