#include "app/singleinstance.h"

#include "instanceadaptor.h"
#include "instanceinterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    new InstanceAdaptor(this);
}

SingleInstance::Claim SingleInstance::claim(const QString &url)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::noBus;
    const QString service(serviceName);
    // Registering the object first means a caller that sees the name also finds the object.
    if (!bus.registerObject(QString(objectPath), this))
        return Claim::noBus;
    if (bus.registerService(service))
        return Claim::owner;
    bus.unregisterObject(QString(objectPath));

    ComFerrowickQuillmintInstanceInterface running(service, QString(objectPath), bus);
    QDBusPendingReply<> reply = url.isEmpty() ? running.Activate() : running.OpenUrl(url);
    reply.waitForFinished();
    // An owner that does not answer (hung, or gone in between) is not worth a second window fighting it.
    return reply.isError() ? Claim::noBus : Claim::handedOver;
}

void SingleInstance::Activate()
{
    Q_EMIT activateRequested();
}

void SingleInstance::OpenUrl(const QString &url)
{
    Q_EMIT urlRequested(url);
}
