#include "system/quickpanelmodel.h"

#include <QLocale>

#include <algorithm>

QuickPanelModel::QuickPanelModel(QObject *parent)
    : QObject(parent)
{ }

void QuickPanelModel::setQuery(const QString &query)
{
    const bool changed = query != m_query;
    m_query = query;
    setSelection(0);
    if (changed)
        Q_EMIT queryChanged();
}

void QuickPanelModel::setSelection(qsizetype selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void QuickPanelModel::setHost(const std::optional<QString> &host)
{
    if (host == m_host)
        return;
    m_host = host;
    m_suggested.clear();
    Q_EMIT hostChanged();
}

void QuickPanelModel::reset()
{
    setQuery(QString());
    setSelection(0);
    setHost(std::nullopt);
    ++m_openCount;
    Q_EMIT openCountChanged();
}

bool QuickPanelModel::suggested(const Account &account) const
{
    if (!m_host)
        return false;
    const QString key = account.issuer + QChar(u'\n') + account.name;
    const auto known = m_suggested.constFind(key);
    if (known != m_suggested.constEnd())
        return *known;
    const bool matches = account.matches(*m_host);
    m_suggested.insert(key, matches);
    return matches;
}

QList<Account> QuickPanelModel::filtered(const QList<Account> &sorted, const QString &query)
{
    if (query.isEmpty())
        return sorted;
    const QLocale locale;
    const QString folded = locale.toLower(query);
    QList<Account> kept;
    kept.reserve(sorted.size());
    for (const Account &account : sorted) {
        if (locale.toLower(account.issuer).contains(folded) || locale.toLower(account.name).contains(folded))
            kept.append(account);
    }
    return kept;
}

QList<Account> QuickPanelModel::results(const QList<Account> &sorted) const
{
    QList<Account> kept = filtered(sorted, m_query);
    if (m_host)
        std::stable_partition(kept.begin(), kept.end(), [this](const Account &account) { return suggested(account); });
    return kept;
}

QuickPanelModel::KeyOutcome QuickPanelModel::keyAction(
    int key, Qt::KeyboardModifiers modifiers, qsizetype selection, qsizetype count, bool typeDirectly)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (selection < 0 || selection >= count)
            return {KeyAction::ignore, selection};
        const bool alt = modifiers.testFlag(Qt::AltModifier);
        return {typeDirectly == alt ? KeyAction::copy : KeyAction::type, selection};
    }
    case Qt::Key_Escape:
        return {KeyAction::close, selection};
    case Qt::Key_Down:
        return {KeyAction::select, std::min(selection + 1, std::max<qsizetype>(count - 1, 0))};
    case Qt::Key_Up:
        return {KeyAction::select, std::max<qsizetype>(selection - 1, 0)};
    default:
        return {KeyAction::pass, selection};
    }
}
