#include "ui/healthbutton.h"

#include "store/store.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"

using namespace Qt::StringLiterals;

HealthButton::HealthButton(Store &store, QWidget *parent)
    : QToolButton(parent)
    , m_store(store)
{
    setAutoRaise(true);
    // The check reads accounts, keys, codes and settings; any of them can change its answer.
    for (const auto signal :
        {&Store::accountsChanged, &Store::secretsChanged, &Store::backupCodesChanged, &Store::prefsChanged})
        connect(&m_store, signal, this, &HealthButton::refresh);
    connect(this, &QToolButton::clicked, this, [this] { m_store.setSheet(MainSheet::health); });
    refresh();
}

void HealthButton::refresh()
{
    const qsizetype count = m_store.isDemo() ? 0 : m_store.healthIssues().size();
    if (count == m_count)
        return;
    const bool first = m_count < 0;
    m_count = count;
    if (count == 0) {
        setIcon(Icons::tinted(u"security-high"_s, palette().color(QPalette::PlaceholderText)));
        setToolTip(tr("Sağlık kontrolü: sorun yok"));
    } else {
        setIcon(Icons::tinted(u"security-low"_s, SheetParts::down));
        setToolTip(tr("Sağlık kontrolü: %n uyarı", nullptr, int(count)));
    }
    // The shield alone is drawn; the tooltip's words are its name.
    setAccessibleName(toolTip());
    if (!first)
        Q_EMIT stateChanged(toolTip());
}
