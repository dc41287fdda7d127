#pragma once

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class Store;

/// The store's transient status text over the bottom of a pane: white on black at 82 %, 3 px
/// corners, 16 px from the edges, fading in and out. How long it stays is the store's rule. It only
/// shows the text: the application's announcer says it, whether or not this pane is on screen.
class Toast : public QLabel {
    Q_OBJECT
public:
    Toast(Store &store, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void place();

    Store &m_store;
    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fade;
};
