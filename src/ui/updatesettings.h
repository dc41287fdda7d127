#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Updater;

/// The update section of the settings' "Genel" pane: the automatic-check switch, the running
/// version with what the updater is doing, the buttons that phase offers, and where it looks.
/// Hidden for good when there is no updater.
class UpdateSettings : public QGroupBox {
    Q_OBJECT
public:
    explicit UpdateSettings(Updater &updater, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    Updater &m_updater;
    QCheckBox *m_automatic;
    QLabel *m_statusIcon;
    QLabel *m_status;
    QPushButton *m_later;
    QPushButton *m_install;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QProgressBar *m_spinner;
    QPushButton *m_checkNow;
};
