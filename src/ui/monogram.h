#pragma once

#include "core/account.h"

#include <QWidget>

struct DS;

/// The account's initial on a plain square tile; every account gets the same neutral colours.
class Monogram : public QWidget {
    Q_OBJECT
public:
    explicit Monogram(int size = 32, QWidget *parent = nullptr);

    void setAccount(const Account &account);
    QString letter() const { return m_letter; }
    int tileSize() const { return m_size; }
    void setTileSize(int size);
    QSize sizeHint() const override { return {m_size, m_size}; }

    /// Paints a tile of `rect`'s size with `letter` centred, in the tokens of `ds`; `base` gives
    /// the font family.
    static void paint(QPainter &painter, const QRectF &rect, const QString &letter, const DS &ds, const QFont &base);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QString m_letter;
};
