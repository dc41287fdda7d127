#include "system/hotkeycenter.h"

#include "system/linux/portalshortcuts.h"
#include "system/linux/x11hotkeys.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

std::unique_ptr<HotkeyRegistrar> makeSystemHotkeyRegistrar()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return X11Hotkeys::create();
    if (platform.startsWith(u"wayland"))
        return std::make_unique<PortalShortcuts>();
    return nullptr;
}

HotkeyCenter &HotkeyCenter::shared()
{
    // Left alive at exit: the X connection it lets go through is gone by then.
    static HotkeyCenter *center = new HotkeyCenter(makeSystemHotkeyRegistrar());
    return *center;
}

HotkeyCenter::HotkeyCenter(std::unique_ptr<HotkeyRegistrar> registrar, QObject *parent)
    : QObject(parent)
    , m_registrar(std::move(registrar))
{
    if (m_registrar) {
        m_registrar->pressed = [this](quint32 id) {
            // Queued on this object, so a press never runs the action inside the service's handler
            // and is dropped with the object.
            QMetaObject::invokeMethod(
                this, [this, id] { fire(id); }, Qt::QueuedConnection);
        };
        m_registrar->changed = [this] { Q_EMIT serviceChanged(); };
    }
}

HotkeyCenter::~HotkeyCenter()
{
    unregisterAll();
}

QSet<Shortcut> HotkeyCenter::registerAll(const QList<Item> &items)
{
    unregisterAll();
    QSet<Shortcut> failed;
    if (!m_registrar) {
        for (const Item &item : items)
            failed.insert(item.shortcut);
        return failed;
    }
    QList<HotkeyRegistrar::Binding> bindings;
    for (qsizetype i = 0; i < items.size(); ++i)
        bindings.append({quint32(i + 1), items[i].shortcut});
    const QSet<quint32> refused = m_registrar->grab(bindings);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const quint32 id = quint32(i + 1);
        if (refused.contains(id)) {
            failed.insert(items[i].shortcut);
        } else {
            m_handlers.insert(id, items[i].action);
            m_ids.insert(items[i].shortcut, id);
        }
    }
    return failed;
}

void HotkeyCenter::unregisterAll()
{
    if (m_registrar)
        m_registrar->releaseAll();
    m_handlers.clear();
    m_ids.clear();
}

bool HotkeyCenter::registerOnly(const std::optional<Shortcut> &shortcut, Action action)
{
    if (!shortcut) {
        unregisterAll();
        return false;
    }
    return !registerAll({{*shortcut, std::move(action)}}).isEmpty();
}

HotkeyRegistrar::Service HotkeyCenter::service() const
{
    return m_registrar ? m_registrar->service() : HotkeyRegistrar::Service::missing;
}

QString HotkeyCenter::assigned(const Shortcut &shortcut) const
{
    const auto id = m_ids.constFind(shortcut);
    return m_registrar && id != m_ids.constEnd() ? m_registrar->assigned(*id) : QString();
}

void HotkeyCenter::fire(quint32 id)
{
    // Looked up now: a shortcut unregistered since the press does nothing. A copy runs, as the
    // action may register again and so replace the stored one.
    const Action action = m_handlers.value(id);
    if (action)
        action();
}
