#include "system/linux/portalshortcuts.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.GlobalShortcuts"_s;

QString shortcutId(quint32 id)
{
    return u"quillmint-"_s + QString::number(id);
}

// The trigger in the shortcuts notation the portal takes ("CTRL+ALT+6"); only a wish.
QString trigger(const Shortcut &shortcut)
{
    QStringList parts;
    if (shortcut.modifiers & Shortcut::command)
        parts << u"CTRL"_s;
    if (shortcut.modifiers & Shortcut::option)
        parts << u"ALT"_s;
    if (shortcut.modifiers & Shortcut::shift)
        parts << u"SHIFT"_s;
    if (shortcut.modifiers & Shortcut::control)
        parts << u"LOGO"_s;
    const QString key = Shortcut::keyName(shortcut.keyCode);
    parts << (key.size() == 1 ? key.toLower() : key);
    return parts.join(u'+');
}

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

std::unique_ptr<PortalShortcuts> PortalShortcuts::create()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    QDBusMessage version
        = QDBusMessage::createMethodCall(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    version << interface << u"version"_s;
    if (bus.call(version, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage)
        return nullptr;
    return std::unique_ptr<PortalShortcuts>(new PortalShortcuts);
}

PortalShortcuts::PortalShortcuts()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection::sessionBus().connect(service, path, interface, u"Activated"_s, this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalShortcuts::~PortalShortcuts()
{
    releaseAll();
}

QString PortalShortcuts::requestPath(const QString &token) const
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return path + u"/request/"_s + sender + u'/' + token;
}

QSet<quint32> PortalShortcuts::grab(const QList<Binding> &bindings)
{
    m_bindings = bindings;
    if (!m_session.isEmpty()) {
        bind();
    } else if (!m_creating) {
        static int serial = 0;
        const QString token = u"quillmint"_s + QString::number(++serial);
        // Listen before asking, so the answer cannot come first.
        QDBusConnection::sessionBus().connect(service, requestPath(token), u"org.freedesktop.portal.Request"_s,
            u"Response"_s, this, SLOT(sessionCreated(uint, QVariantMap)));
        QDBusMessage create = QDBusMessage::createMethodCall(service, path, interface, u"CreateSession"_s);
        create << QVariantMap {{u"handle_token"_s, token}, {u"session_handle_token"_s, token}};
        m_creating = QDBusConnection::sessionBus().send(create);
    }
    return {};
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap &results)
{
    m_creating = false;
    if (response != 0)
        return;
    m_session = results.value(u"session_handle"_s).toString();
    if (!m_bindings.isEmpty())
        bind();
}

void PortalShortcuts::bind()
{
    QList<PortalShortcut> shortcuts;
    for (const Binding &binding : std::as_const(m_bindings)) {
        shortcuts.append({shortcutId(binding.id),
            {{u"description"_s, QCoreApplication::translate("PortalShortcuts", "Arama panelini aç ya da kapat")},
                {u"preferred_trigger"_s, trigger(binding.shortcut)}}});
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"BindShortcuts"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap();
    QDBusConnection::sessionBus().send(call);
}

void PortalShortcuts::releaseAll()
{
    m_bindings.clear();
    if (m_session.isEmpty())
        return;
    // Bound shortcuts cannot be taken back one by one; closing the session drops them all.
    QDBusConnection::sessionBus().send(
        QDBusMessage::createMethodCall(service, m_session, u"org.freedesktop.portal.Session"_s, u"Close"_s));
    m_session.clear();
}

void PortalShortcuts::activated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    if (session.path() != m_session || !pressed)
        return;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (id == shortcutId(binding.id))
            pressed(binding.id);
    }
}
