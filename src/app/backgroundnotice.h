#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

/// The corner notice that says, once per launch, that the application keeps running in the tray
/// after its last window closed. "Bir daha gösterme" mutes it for good ("backgroundNoticeMuted").
class BackgroundNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int visibleMilliseconds = 6000;
    static constexpr int fadeMilliseconds = 200;

    explicit BackgroundNotice(QObject *parent = nullptr);
    ~BackgroundNotice() override;

    /// Shows the notice unless it was shown in this launch, is muted, or there is no screen.
    void show();
    void hide();

    bool shownThisLaunch() const { return m_shownThisLaunch; }
    /// The notice window while it is on screen.
    QWidget *panel() const { return m_panel; }

    static bool muted();
    static void setMuted(bool muted);

private:
    bool m_shownThisLaunch = false;
    QPointer<QWidget> m_panel;
    QTimer m_hideTimer;
};
