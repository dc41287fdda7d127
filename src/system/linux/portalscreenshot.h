#pragma once

#include "system/screencapture.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <chrono>

/// Asks the desktop portal (org.freedesktop.portal.Screenshot) for a picture of the whole desktop,
/// without its dialog. The portal decides whether to ask the user; a refusal means no permission,
/// and so do a portal that is missing, fails, goes away mid-request or does not answer in time.
class PortalScreenshot : public QObject, public ScreenCapture {
    Q_OBJECT
public:
    struct Deadlines {
        /// For the portal to take the request: it answers at once when it runs at all.
        std::chrono::milliseconds reply {std::chrono::seconds(10)};
        /// For the answer, which may wait for the user in a permission dialog.
        std::chrono::milliseconds answer {std::chrono::minutes(2)};
    };

    /// The desktop's portal on the session bus; tests name another service.
    PortalScreenshot();
    PortalScreenshot(QDBusConnection bus, QString service, Deadlines deadlines);

    /// Whether the portal runs or the bus can start it, as last seen; never waits on the bus.
    bool allowed() const override { return m_running || m_startable; }
    void capture(Done done) override;

private:
    void lookForPortal();

    QDBusConnection m_bus;
    QString m_service;
    Deadlines m_deadlines;
    // Until the bus has told, a scan is let through to find out.
    bool m_running = true;
    bool m_startable = true;
};

/// One Screenshot request: waits for the portal's Response, hands over the picture, then goes.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(ScreenCapture::Done done, QObject *parent);
    /// Answers once; later calls do nothing.
    void finish(std::optional<QList<CapturedScreen>> result);
    /// Whether the answer is still to come.
    bool open() const { return bool(m_done); }

public Q_SLOTS:
    void response(uint code, const QVariantMap &results);

private:
    ScreenCapture::Done m_done;
    // The portal's file is removed only when it was written for this request.
    QDateTime m_started = QDateTime::currentDateTimeUtc();
};
