#include "system/linux/portalshortcuts.h"

#include "system/linux/xkbnames.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <xkbcommon/xkbcommon.h>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.GlobalShortcuts"_s;

QString shortcutId(quint32 id)
{
    return u"quillmint-"_s + QString::number(id);
}

// The keysym name the key at a stored position carries on a US keyboard ("6", "k", "F5"): the
// portal's triggers name keysyms, and a Wayland client cannot ask the compositor for its layout.
QString usKeysymName(quint32 macKeyCode)
{
    const std::optional<quint32> keysym = XkbNames::usKeysym(macKeyCode);
    if (!keysym || *keysym == XKB_KEY_NoSymbol)
        return {};
    char name[64];
    const int length = xkb_keysym_get_name(*keysym, name, sizeof name);
    return length > 0 ? QString::fromLatin1(name, std::min<int>(length, sizeof name - 1)) : QString();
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
    const QString key = usKeysymName(shortcut.keyCode);
    parts << (key.isEmpty() ? Shortcut::keyName(shortcut.keyCode) : key);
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

QList<PortalShortcut> portalShortcuts(const QList<HotkeyRegistrar::Binding> &bindings)
{
    QList<PortalShortcut> shortcuts;
    for (const HotkeyRegistrar::Binding &binding : bindings) {
        shortcuts.append({shortcutId(binding.id),
            {{u"description"_s, QCoreApplication::translate("PortalShortcuts", "Arama panelini aç ya da kapat")},
                {u"preferred_trigger"_s, trigger(binding.shortcut)}}});
    }
    return shortcuts;
}

bool sameBindings(const QList<HotkeyRegistrar::Binding> &a, const QList<HotkeyRegistrar::Binding> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const auto &x, const auto &y) { return x.id == y.id && x.shortcut == y.shortcut; });
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

PortalShortcuts::PortalShortcuts()
    : m_deadline(new QTimer(this))
    , m_watcher(new QDBusServiceWatcher(
          portalService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration, this))
{
    // Qt 6.4 refuses to connect a slot taking an object path (and so no press would ever arrive)
    // until the type is known to its meta-type system.
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.connect(portalService, path, interface, u"Activated"_s, this,
            SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap))))
        qWarning("Global shortcuts: cannot listen to the portal's Activated signal");
    // A slot taking the shortcuts as a QDBusArgument is refused for this signature; the whole
    // message is taken instead.
    if (!bus.connect(portalService, path, interface, u"ShortcutsChanged"_s, this, SLOT(shortcutsChanged(QDBusMessage))))
        qWarning("Global shortcuts: cannot listen to the portal's ShortcutsChanged signal");
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // No answer: a dialog left open, or a portal that hangs. The keys are not held.
        const bool creating = std::exchange(m_creating, false);
        endRequest();
        if (creating || m_assigned.isEmpty())
            setService(Service::declined);
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &PortalShortcuts::portalGone);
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

QString PortalShortcuts::nextToken()
{
    static int serial = 0;
    return u"quillmint"_s + QString::number(++serial);
}

void PortalShortcuts::setService(Service state)
{
    if (m_service == state)
        return;
    m_service = state;
    if (changed)
        changed();
}

QSet<quint32> PortalShortcuts::grab(const QList<Binding> &bindings)
{
    m_bindings = bindings;
    const bool hadAssigned = !std::exchange(m_assigned, {}).isEmpty();
    // Some desktops (Plasma 5.27) register only the shortcuts named when the session is created, so
    // a new set of bindings needs a new session. A session on its way is let finish: its answer
    // compares what it holds with what is wanted then.
    if (!m_creating) {
        endRequest();
        closeSession();
    }
    if (hadAssigned && changed)
        changed();
    if (m_bindings.isEmpty() || m_creating)
        return {};
    if (m_probe == Probe::done && m_service == Service::missing)
        return {};
    if (m_probe == Probe::done)
        createSession();
    else if (m_probe == Probe::none)
        probe();
    return {};
}

void PortalShortcuts::probe()
{
    m_probe = Probe::running;
    setService(Service::waiting);
    QDBusMessage version
        = QDBusMessage::createMethodCall(portalService, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    version << interface << u"version"_s;
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto *watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(version, int(std::chrono::milliseconds(callDeadline).count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        m_probe = Probe::done;
        if (call->isError()) {
            // No portal, or one without global shortcuts (GNOME before 48, wlroots desktops); a portal
            // that did not answer in time is there but unusable.
            const QDBusError::ErrorType error = call->error().type();
            const bool late = error == QDBusError::NoReply || error == QDBusError::Timeout;
            setService(late ? Service::declined : Service::missing);
            return;
        }
        if (!m_bindings.isEmpty() && !m_creating && m_session.isEmpty())
            createSession();
    });
}

void PortalShortcuts::request(QDBusMessage call, const QString &token, const char *slot)
{
    endRequest();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Listen before asking, so the answer cannot come first.
    m_pendingPath = requestPath(token);
    m_pendingSlot = QString::fromLatin1(slot);
    bus.connect(portalService, m_pendingPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this, slot);
    m_deadline->start(answerDeadline);
    auto *watcher
        = new QDBusPendingCallWatcher(bus.asyncCall(call, int(std::chrono::milliseconds(callDeadline).count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, requestPath = m_pendingPath](QDBusPendingCallWatcher *reply) {
            reply->deleteLater();
            if (!reply->isError() || requestPath != m_pendingPath)
                return;
            qWarning("Global shortcuts: the portal refused a call: %s", qPrintable(reply->error().message()));
            const bool creating = std::exchange(m_creating, false);
            endRequest();
            if (creating || m_assigned.isEmpty())
                setService(Service::declined);
        });
}

void PortalShortcuts::endRequest()
{
    m_deadline->stop();
    if (m_pendingPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(portalService, m_pendingPath, u"org.freedesktop.portal.Request"_s,
        u"Response"_s, this, m_pendingSlot.toLatin1().constData());
    m_pendingPath.clear();
    m_pendingSlot.clear();
}

void PortalShortcuts::createSession()
{
    const QString token = nextToken();
    QDBusMessage create = QDBusMessage::createMethodCall(portalService, path, interface, u"CreateSession"_s);
    // The session's token stays the same from run to run: the desktop keeps the user's choice of
    // keys under it.
    create << QVariantMap {{u"handle_token"_s, token}, {u"session_handle_token"_s, u"quillmint"_s},
        {u"shortcuts"_s, QVariant::fromValue(portalShortcuts(m_bindings))}};
    m_creating = true;
    m_requested = m_bindings;
    setService(Service::waiting);
    request(create, token, SLOT(sessionCreated(uint, QVariantMap)));
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap &results)
{
    endRequest();
    m_creating = false;
    if (response != 0) {
        setService(Service::declined);
        return;
    }
    m_session = results.value(u"session_handle"_s).toString();
    if (!sameBindings(m_bindings, m_requested)) {
        // The bindings changed while the session was on its way: it holds the old ones.
        closeSession();
        if (!m_bindings.isEmpty())
            createSession();
        return;
    }
    if (m_bindings.isEmpty()) {
        closeSession();
        return;
    }
    takeAssigned(results.value(u"shortcuts"_s));
    setService(Service::held);
    bind();
}

void PortalShortcuts::bind()
{
    // Newer portals (Plasma 6, GNOME 48) bind here rather than at creation; they answer with the keys
    // the desktop actually assigned.
    const QString token = nextToken();
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, path, interface, u"BindShortcuts"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(portalShortcuts(m_bindings))
         << QString() << QVariantMap {{u"handle_token"_s, token}};
    request(call, token, SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalShortcuts::shortcutsBound(uint response, const QVariantMap &results)
{
    endRequest();
    if (response == 0) {
        takeAssigned(results.value(u"shortcuts"_s));
        setService(Service::held);
    } else if (m_assigned.isEmpty()) {
        // Where creating the session held nothing yet, this was the desktop's only chance to.
        setService(Service::declined);
    }
}

void PortalShortcuts::shortcutsChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 2 && arguments[0].value<QDBusObjectPath>().path() == m_session)
        takeAssigned(arguments[1]);
}

void PortalShortcuts::takeAssigned(const QVariant &shortcuts)
{
    if (shortcuts.canConvert<QDBusArgument>())
        takeAssigned(shortcuts.value<QDBusArgument>());
}

void PortalShortcuts::takeAssigned(const QDBusArgument &argument)
{
    QList<PortalShortcut> shortcuts;
    argument >> shortcuts;
    bool changedAny = false;
    for (const PortalShortcut &shortcut : std::as_const(shortcuts)) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (shortcut.id != shortcutId(binding.id))
                continue;
            const QString description = shortcut.properties.value(u"trigger_description"_s).toString();
            if (m_assigned.value(binding.id) != description) {
                m_assigned.insert(binding.id, description);
                changedAny = true;
            }
        }
    }
    if (changedAny && changed)
        changed();
}

QString PortalShortcuts::assigned(quint32 id) const
{
    return m_assigned.value(id);
}

void PortalShortcuts::releaseAll()
{
    m_bindings.clear();
    m_assigned.clear();
    if (!m_creating) {
        endRequest();
        closeSession();
    }
}

void PortalShortcuts::closeSession()
{
    if (m_session.isEmpty())
        return;
    // Bound shortcuts cannot be taken back one by one; closing the session drops them all.
    QDBusConnection::sessionBus().send(
        QDBusMessage::createMethodCall(portalService, m_session, u"org.freedesktop.portal.Session"_s, u"Close"_s));
    m_session.clear();
}

void PortalShortcuts::portalGone()
{
    // The portal ended (crashed, or restarted with the desktop): its sessions and keys went with it.
    if (m_session.isEmpty() && !m_creating && m_pendingPath.isEmpty())
        return;
    endRequest();
    m_creating = false;
    m_session.clear();
    m_assigned.clear();
    m_probe = Probe::none;
    // The bus starts it again on the next call; a portal that keeps dying is given up on.
    if (m_bindings.isEmpty() || ++m_restarts > maxRestarts) {
        setService(Service::declined);
        return;
    }
    setService(Service::waiting);
    QTimer::singleShot(std::chrono::seconds(1), this, [this] {
        if (!m_bindings.isEmpty() && m_probe == Probe::none && !m_creating && m_session.isEmpty())
            probe();
    });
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
