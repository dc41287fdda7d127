#pragma once

#include "system/screencapture.h"

#include <QObject>
#include <QVariantMap>

/// Asks the desktop portal (org.freedesktop.portal.Screenshot) for a picture of the whole desktop,
/// without its dialog. The portal decides whether to ask the user; a refusal means no permission.
class PortalScreenshot : public QObject, public ScreenCapture {
    Q_OBJECT
public:
    bool allowed() const override { return true; }
    void capture(Done done) override;
};

/// One Screenshot request: waits for the portal's Response, hands over the picture, then goes.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(ScreenCapture::Done done, QObject *parent);
    /// Answers once; later calls do nothing.
    void finish(std::optional<QList<CapturedScreen>> result);

public Q_SLOTS:
    void response(uint code, const QVariantMap &results);

private:
    ScreenCapture::Done m_done;
};
