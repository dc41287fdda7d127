#include "ui/editaccountsheet.h"

#include "store/store.h"
#include "ui/sheetparts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

EditAccountSheet::EditAccountSheet(Store &store, const Account &account, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_copy(account)
    , m_issuer(new QLineEdit(account.issuer))
    , m_name(new QLineEdit(account.name))
{
    setWindowTitle(tr("Hesabı düzenle"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(380);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(SheetParts::label(tr("Hesabı düzenle"), TextStyle::headline));

    m_issuer->setObjectName(u"issuer"_s);
    m_name->setObjectName(u"name"_s);
    auto *fields = new QFormLayout;
    fields->addRow(tr("Sağlayıcı"), m_issuer);
    fields->addRow(tr("Hesap"), m_name);
    layout->addLayout(fields);
    layout->addWidget(SheetParts::label(
        tr("Anahtar, basamak sayısı ve süre değiştirilemez; değişirse kodlar yanlış olur."), TextStyle::callout, true));
    layout->addStretch();

    auto *cancel = new QPushButton(tr("Vazgeç"));
    auto *save = new QPushButton(tr("Kaydet"));
    save->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &EditAccountSheet::save);
    m_issuer->setFocus();
}

void EditAccountSheet::save()
{
    m_copy.issuer = m_issuer->text();
    m_copy.name = m_name->text();
    m_store.update(m_copy);
    accept();
}
