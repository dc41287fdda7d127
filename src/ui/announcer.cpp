#include "ui/announcer.h"

#include "store/store.h"
#include "system/applock.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Long after a screen reader has read the name: the announcer then leaves the tree's showing
// objects rather than keep an old status there.
constexpr auto quietAfter = 10s;

QAccessibleInterface *notificationInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("Announcer") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    installRole();
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!parent) {
        // Shown as far as Qt and the accessibility bus can tell, never mapped: no window appears,
        // none takes the focus, on X11 and Wayland alike.
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_QuitOnClose, false);
    }
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::announce(const QString &text)
{
    setAccessibleName(text);
    // Becoming showing is what is read: an announcement while the last one is still out hides it first.
    hide();
    show();
}

void Announcer::installRole()
{
    static const bool installed = [] {
        QAccessible::installFactory(notificationInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

AppAnnouncer::AppAnnouncer(Store &store)
    : QObject(&store)
    , m_store(store)
    , m_announcer(std::make_unique<Announcer>(nullptr))
{
    setObjectName(QStringLiteral("appAnnouncer"));
    connect(&store, &Store::toastChanged, this, [this] {
        if (const std::optional<QString> text = m_store.toast())
            announce(*text);
    });
}

AppAnnouncer::~AppAnnouncer() = default;

AppAnnouncer &AppAnnouncer::of(Store &store)
{
    if (auto *existing = store.findChild<AppAnnouncer *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new AppAnnouncer(store);
}

void AppAnnouncer::setAppLock(AppLock *lock)
{
    if (!lock || lock == m_lock)
        return;
    disconnect(m_lockWatch);
    m_lock = lock;
    m_lockWatch = connect(lock, &AppLock::lockedChanged, this, [this](bool locked) {
        announce(locked ? QCoreApplication::translate("MainWindow", "Quillmint kilitlendi")
                        : QCoreApplication::translate("MainWindow", "Quillmint'in kilidi açıldı"));
    });
}

void AppAnnouncer::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    m_announcer->announce(text);
    QTimer::singleShot(quietAfter, m_announcer.get(), [announcer = m_announcer.get(), text] {
        if (announcer->accessibleName() == text) {
            announcer->hide();
            announcer->setAccessibleName(QString());
        }
    });
}
