#include "ui/announcer.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *notificationInterface(const QString &className, QObject *object)
{
    // The toast shows what it announces; the announcer shows nothing.
    if ((className == QLatin1String("Announcer") || className == QLatin1String("Toast")) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    installRole();
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
