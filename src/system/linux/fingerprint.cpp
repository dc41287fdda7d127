#include "system/linux/fingerprint.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int timeoutMs = 3000;
const QString fprint = u"net.reactivated.Fprint"_s;

QString currentUserName()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

bool fingerprintEnrolled()
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return false;
    const QDBusMessage devices
        = system.call(QDBusMessage::createMethodCall(fprint, u"/net/reactivated/Fprint/Manager"_s,
                          u"net.reactivated.Fprint.Manager"_s, u"GetDevices"_s),
            QDBus::Block, timeoutMs);
    if (devices.type() != QDBusMessage::ReplyMessage || devices.arguments().isEmpty())
        return false;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(devices.arguments().first());
    const QString user = currentUserName();
    for (const QDBusObjectPath &path : paths) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            fprint, path.path(), u"net.reactivated.Fprint.Device"_s, u"ListEnrolledFingers"_s);
        call << user;
        const QDBusMessage fingers = system.call(call, QDBus::Block, timeoutMs);
        if (fingers.type() == QDBusMessage::ReplyMessage && !fingers.arguments().isEmpty()
            && !fingers.arguments().first().toStringList().isEmpty())
            return true;
    }
    return false;
}
