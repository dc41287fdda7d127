#pragma once

#include "core/account.h"

#include <QWidget>

/// Everything one account row shows. The row widget and the list delegate paint from it alike.
struct AccountRowContent {
    Account account;
    QString code; // as generated, without the display space
    double remaining = 0; // seconds left in the code's period
    bool selected = false;
    bool compact = false;
    bool suggested = false; // the account belongs to the site in the front browser
    bool hovered = false;
};

/// One account: monogram, title and name, the grouped code and its countdown ring. It is fed plain
/// data and holds no timer; the owner sets the code and the time left on every tick.
class AccountRow : public QWidget {
    Q_OBJECT
public:
    explicit AccountRow(QWidget *parent = nullptr);

    const AccountRowContent &content() const { return m_content; }
    void setAccount(const Account &account);
    void setCode(const QString &code);
    void setRemaining(double seconds);
    void setSelected(bool selected);
    void setCompact(bool compact);
    void setSuggested(bool suggested);
    /// In demo mode the pointer never highlights the row, so screenshots stay clean.
    void setDemo(bool demo);
    bool isDemo() const { return m_demo; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Paints one row into `rect` with the tokens of the palette's appearance; `base` gives the
    /// font family of the texts.
    static void paint(QPainter &painter, const QRect &rect, const AccountRowContent &content, const QPalette &palette,
        const QFont &base);
    /// What a screen reader says for the row: issuer, name, the code grouped as drawn and the
    /// whole seconds left ("GitHub, deniz@example.com, kod 525 258, 12 saniye kaldı").
    static QString accessibleText(const Account &account, const QString &code, double remaining);
    /// Its start, who the account is: issuer and name, or "Adsız hesap" for an account with neither.
    static QString accessibleTitle(const Account &account);
    /// What it says for every row while the application is locked: neither name nor code.
    static QString lockedAccessibleText();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);
    void updateAccessibleName();

    AccountRowContent m_content;
    bool m_demo = false;
    bool m_pressed = false;
};
