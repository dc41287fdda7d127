#pragma once

#include <QWidget>

class AppLock;
class QLabel;
class QPushButton;

/// What stands in for the codes while the application is locked: a lock (or fingerprint) symbol,
/// "Kilitli" and the unlock button. The main window shows it at full size; the tray panel in its
/// compact form, without the title.
class LockedView : public QWidget {
    Q_OBJECT
public:
    enum class Form { window, panel };
    explicit LockedView(AppLock &lock, Form form = Form::window, QWidget *parent = nullptr);

    QPushButton *unlockButton() const { return m_unlock; }

    /// The button's text and symbol for the lock's current means.
    static QString unlockText(bool fingerprint);
    static QString symbolName(bool fingerprint);
    /// The settings' switch of the lock, named after the same means.
    static QString switchText(bool fingerprint);
    /// The settings' note under the idle-time picker.
    static QString settingsNote();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppLock &m_lock;
    Form m_form;
    QLabel *m_symbol;
    QPushButton *m_unlock;
};
