#include "system/linux/portalshortcuts.h"

#include "system/keycodes.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <xkbcommon/xkbcommon.h>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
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
    const std::optional<quint32> code = KeyCodes::toXkb(macKeyCode);
    if (!code)
        return {};
    struct Free {
        void operator()(xkb_context *context) const { xkb_context_unref(context); }
        void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
        void operator()(xkb_state *state) const { xkb_state_unref(state); }
    };
    const std::unique_ptr<xkb_context, Free> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return {};
    const xkb_rule_names names {nullptr, "pc105", "us", nullptr, nullptr};
    const std::unique_ptr<xkb_keymap, Free> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    const std::unique_ptr<xkb_state, Free> state(xkb_state_new(keymap.get()));
    const xkb_keysym_t keysym = state ? xkb_state_key_get_one_sym(state.get(), *code) : XKB_KEY_NoSymbol;
    if (keysym == XKB_KEY_NoSymbol)
        return {};
    char name[64];
    const int length = xkb_keysym_get_name(keysym, name, sizeof name);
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
    // Qt 6.4 refuses to connect a slot taking an object path (and so no press would ever arrive)
    // until the type is known to its meta-type system.
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.connect(service, path, interface, u"Activated"_s, this,
            SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap))))
        qWarning("Global shortcuts: cannot listen to the portal's Activated signal");
    if (!bus.connect(service, path, interface, u"ShortcutsChanged"_s, this,
            SLOT(shortcutsChanged(QDBusObjectPath, QDBusArgument))))
        qWarning("Global shortcuts: cannot listen to the portal's ShortcutsChanged signal");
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
    m_assigned.clear();
    // Some desktops (Plasma 5.27) register only the shortcuts named when the session is created, so
    // a new set of bindings needs a new session; the session's token stays the same from run to run,
    // because the desktop keeps the user's choice of keys under it.
    if (!m_session.isEmpty())
        closeSession();
    if (m_bindings.isEmpty() || m_creating)
        return {};
    const QString token = nextToken();
    // Listen before asking, so the answer cannot come first.
    QDBusConnection::sessionBus().connect(service, requestPath(token), u"org.freedesktop.portal.Request"_s,
        u"Response"_s, this, SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage create = QDBusMessage::createMethodCall(service, path, interface, u"CreateSession"_s);
    create << QVariantMap {{u"handle_token"_s, token}, {u"session_handle_token"_s, u"quillmint"_s},
        {u"shortcuts"_s, QVariant::fromValue(portalShortcuts(m_bindings))}};
    m_creating = QDBusConnection::sessionBus().send(create);
    if (m_creating)
        m_requested = m_bindings;
    return {};
}

QString PortalShortcuts::nextToken()
{
    static int serial = 0;
    return u"quillmint"_s + QString::number(++serial);
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap &results)
{
    m_creating = false;
    if (response != 0)
        return;
    m_session = results.value(u"session_handle"_s).toString();
    if (!sameBindings(m_bindings, m_requested)) {
        // The bindings changed while the session was on its way: it holds the old ones.
        const QList<Binding> bindings = m_bindings;
        closeSession();
        if (!bindings.isEmpty())
            (void)grab(bindings);
        return;
    }
    bind();
}

void PortalShortcuts::bind()
{
    // Newer portals (Plasma 6, GNOME 48) bind here rather than at creation; they answer with the keys
    // the desktop actually assigned.
    const QString token = nextToken();
    QDBusConnection::sessionBus().connect(service, requestPath(token), u"org.freedesktop.portal.Request"_s,
        u"Response"_s, this, SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"BindShortcuts"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(portalShortcuts(m_bindings))
         << QString() << QVariantMap {{u"handle_token"_s, token}};
    QDBusConnection::sessionBus().send(call);
}

void PortalShortcuts::shortcutsBound(uint response, const QVariantMap &results)
{
    if (response != 0)
        return;
    const QVariant shortcuts = results.value(u"shortcuts"_s);
    if (shortcuts.canConvert<QDBusArgument>())
        takeAssigned(shortcuts.value<QDBusArgument>());
}

void PortalShortcuts::shortcutsChanged(const QDBusObjectPath &session, const QDBusArgument &shortcuts)
{
    if (session.path() == m_session)
        takeAssigned(shortcuts);
}

void PortalShortcuts::takeAssigned(const QDBusArgument &argument)
{
    QList<PortalShortcut> shortcuts;
    argument >> shortcuts;
    for (const PortalShortcut &shortcut : std::as_const(shortcuts)) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (shortcut.id == shortcutId(binding.id))
                m_assigned.insert(binding.id, shortcut.properties.value(u"trigger_description"_s).toString());
        }
    }
}

QString PortalShortcuts::assigned(quint32 id) const
{
    return m_assigned.value(id);
}

void PortalShortcuts::releaseAll()
{
    m_bindings.clear();
    m_assigned.clear();
    closeSession();
}

void PortalShortcuts::closeSession()
{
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
