#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;
class Store;

/// Records the global shortcut: press the button, then the combination. While recording the
/// keyboard is grabbed, so combinations that other windows or the desktop would take arrive here,
/// and no global shortcut is registered. Escape stops without a change; a key without Ctrl, Alt or
/// Super is ignored. Beside it, while a shortcut is set, a button removes it.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorder(Store &store, QWidget *parent = nullptr);
    ~ShortcutRecorder() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void start();
    void stop();
    void refresh();

    Store &m_store;
    // Before the buttons: making them sends this widget events that read it.
    bool m_grabbing = false;
    QPushButton *m_button;
    QToolButton *m_remove;
};
