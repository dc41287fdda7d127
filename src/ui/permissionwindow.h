#pragma once

#include "system/permission.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

/// The guide shown when a feature finds its permission missing: what it is for, the steps, and a
/// status line that turns to "granted" as soon as a once-a-second check sees the change. At most
/// one guide per permission is open.
class PermissionWindow : public QWidget {
    Q_OBJECT

public:
    /// Opens the guide, or brings the open one forward (its grant action then stays the first one).
    /// `onGrant` runs once when the permission arrives; the guide closes 1.5 s later.
    static void show(Permission permission, std::function<void()> onGrant = {});
    static void close(Permission permission);
    /// The open guide for a permission, if any (for tests).
    static PermissionWindow *find(Permission permission);
    /// Whether a guide is on screen: it is one of the application's windows.
    static bool anyVisible();
    /// Called with the guide each time `show` brings one to the screen, so that the application can
    /// count it among its windows.
    static void setShownHook(std::function<void(PermissionWindow *)> hook);

    bool isGranted() const { return m_granted; }

    ~PermissionWindow() override;

private:
    PermissionWindow(Permission permission, std::function<void()> onGrant);
    void poll();
    void showState();

    Permission m_permission;
    std::function<void()> m_onGrant;
    bool m_granted = false;
    QTimer m_timer;
    QList<QLabel *> m_markers;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_status = nullptr;
};
