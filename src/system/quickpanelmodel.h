#pragma once

#include "core/account.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The state of the one quick panel: the search text, the highlighted row, how often it was opened
/// and the host of the page in the front browser. The result list and the key table are pure
/// functions of that state, so both run without a display.
class QuickPanelModel : public QObject {
    Q_OBJECT
public:
    /// What a key press in the panel does.
    enum class KeyAction {
        pass, // not the panel's key: it reaches the search field
        ignore, // the panel's key, with nothing to act on
        copy, // close, then copy the selected account's code
        type, // close, then type it
        close,
        select, // move the highlight to `KeyOutcome::selection`
    };
    struct KeyOutcome {
        KeyAction action;
        qsizetype selection; // the highlighted row afterwards
        friend bool operator==(const KeyOutcome &, const KeyOutcome &) = default;
    };

    explicit QuickPanelModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    /// Every assignment, even of the same text, puts the highlight back on the first row.
    void setQuery(const QString &query);
    qsizetype selection() const { return m_selection; }
    void setSelection(qsizetype selection);
    /// Times the panel was shown; the view moves the focus to the search field when it changes.
    int openCount() const { return m_openCount; }
    /// The front browser's site: lower-cased, without a leading "www.".
    std::optional<QString> host() const { return m_host; }
    void setHost(const std::optional<QString> &host);

    /// What showing the panel does to its state: empty search, first row, no host, one more opening.
    void reset();

    /// Whether `account` belongs to the front browser's site. Answers are kept until the host
    /// changes: the list asks again on every key and every sort comparison.
    bool suggested(const Account &account) const;
    /// The rows to show, from the accounts in display order: those whose issuer or name contains
    /// the query (case-insensitive in the current locale), the host's accounts first; both steps
    /// keep the order.
    QList<Account> results(const QList<Account> &sorted) const;

    /// The key table: Return or Enter takes the selected row (copies, or types when Alt differs from
    /// `typeDirectly`), Escape closes, Down and Up move within [0, count - 1].
    static KeyOutcome keyAction(
        int key, Qt::KeyboardModifiers modifiers, qsizetype selection, qsizetype count, bool typeDirectly);

Q_SIGNALS:
    void queryChanged();
    void selectionChanged();
    void openCountChanged();
    void hostChanged();

private:
    static QList<Account> filtered(const QList<Account> &sorted, const QString &query);

    QString m_query;
    qsizetype m_selection = 0;
    int m_openCount = 0;
    std::optional<QString> m_host;
    mutable QHash<QString, bool> m_suggested; // by issuer and name, for `m_host`
};
