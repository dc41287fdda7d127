#include "ui/healthsheet.h"

#include "store/store.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

constexpr qsizetype listedAccounts = 6;

// The first accounts' labels; "…" says that more are concerned.
QString accountLine(const QList<Account> &accounts)
{
    QStringList labels;
    for (qsizetype i = 0; i < std::min(accounts.size(), listedAccounts); ++i)
        labels.append(accounts[i].label());
    QString line = labels.join(u", "_s);
    if (accounts.size() > listedAccounts)
        line += u'…';
    return line;
}

// The settings page that fixes a finding, if one does; its name is what the settings window reads.
QString settingsPane(HealthIssue::Kind kind)
{
    switch (kind) {
    case HealthIssue::Kind::noBackup:
    case HealthIssue::Kind::staleBackup:
        return u"Veri"_s;
    case HealthIssue::Kind::noLock:
        return u"Güvenlik"_s;
    default:
        return {};
    }
}

} // namespace

HealthSheet::HealthSheet(Store &store, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Sağlık kontrolü"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(480, 440);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(SheetParts::label(tr("Sağlık kontrolü"), TextStyle::headline, false, false));
    header->addStretch();
    auto *close = new QPushButton(tr("Kapat"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);

    const QList<HealthIssue> issues = store.healthIssues();
    if (issues.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(u"noIssues"_s);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(24, 24, 24, 24);
        rowLayout->setSpacing(8);
        auto *icon = new QLabel;
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        icon->setPixmap(Icons::tinted(u"security-high"_s, SheetParts::up).pixmap(side, side));
        QLabel *text = SheetParts::label(tr("Sorun yok. Hesapların yedekli ve korumalı."));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, SheetParts::up);
        text->setPalette(palette);
        rowLayout->addWidget(icon, 0, Qt::AlignTop);
        rowLayout->addWidget(text, 1);
        layout->addWidget(row);
        layout->addStretch();
        return;
    }

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 8, 0);
    listLayout->setSpacing(16);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (const HealthIssue &issue : issues) {
        auto *row = new QWidget;
        row->setObjectName(issue.id());
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);

        auto *icon = new QLabel;
        icon->setFixedWidth(20);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        icon->setPixmap(Icons::tinted(issue.iconName(), secondary).pixmap(16, 16));
        rowLayout->addWidget(icon, 0, Qt::AlignTop);

        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(SheetParts::label(issue.title(), TextStyle::calloutSemibold));
        column->addWidget(SheetParts::label(issue.detail(), TextStyle::callout, true));
        if (!issue.accounts.isEmpty()) {
            QLabel *accounts = SheetParts::label(accountLine(issue.accounts), TextStyle::caption, true);
            accounts->setObjectName(u"accounts"_s);
            column->addWidget(accounts);
        }
        rowLayout->addLayout(column, 1);

        const QString pane = settingsPane(issue.kind);
        if (!pane.isEmpty()) {
            auto *open = new QPushButton(tr("Ayarlar'ı aç"));
            // Every finding has one: the finding tells them apart by ear.
            open->setAccessibleDescription(issue.title());
            open->setAutoDefault(false);
            open->setFont(SheetParts::font(TextStyle::callout, open->font()));
            connect(open, &QPushButton::clicked, this, [this, pane] { openSettings(pane); });
            rowLayout->addWidget(open, 0, Qt::AlignTop);
        }
        listLayout->addWidget(row);
    }
    listLayout->addStretch();
    auto *scroll = new QScrollArea;
    // The keyboard scrolls a long list from the area itself; it is read as the sheet it fills.
    scroll->setAccessibleName(windowTitle());
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll, 1);
}

void HealthSheet::openSettings(const QString &pane)
{
    // Named in full so the file is "Quillmint/Quillmint.conf" whatever the application object says.
    QSettings(u"Quillmint"_s, u"Quillmint"_s).setValue(u"settingsPane"_s, pane);
    accept();
    Q_EMIT openSettingsRequested();
}
