#include "ui/manualaddsheet.h"

#include "core/base32.h"
#include "import/importer.h"
#include "store/store.h"
#include "ui/sheetparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

QString trimmedOfSpacesAndTabs(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A disclosure: its arrow shows whether the group is open, so the button is not drawn pressed in.
class Disclosure : public QToolButton {
protected:
    void initStyleOption(QStyleOptionToolButton *option) const override
    {
        QToolButton::initStyleOption(option);
        option->state &= ~QStyle::State_On;
    }
};

} // namespace

ManualAddSheet::ManualAddSheet(Store &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_secret(new QLineEdit)
    , m_issuer(new QLineEdit)
    , m_name(new QLineEdit)
    , m_advancedToggle(new Disclosure)
    , m_advanced(new QWidget)
    , m_algorithm(new QComboBox)
    , m_digits(new QComboBox)
    , m_period(new QComboBox)
    , m_error(new SheetParts::ErrorLine)
    , m_cancel(new QPushButton(tr("Vazgeç")))
    , m_add(new QPushButton(tr("Ekle")))
{
    setWindowTitle(tr("Anahtarı elle gir"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(SheetParts::label(tr("Anahtarı elle gir"), TextStyle::headline));
    layout->addWidget(
        SheetParts::label(tr("Site \"QR kodu tarayamıyorum\" seçeneğinde bir anahtar gösterir. Onu buraya "
                             "yapıştır. otpauth:// bağlantısı da olur."),
            TextStyle::body, true));

    m_secret->setObjectName(u"secret"_s);
    m_secret->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_secret->setPlaceholderText(u"JBSW Y3DP EHPK 3PXP"_s);
    m_issuer->setObjectName(u"issuer"_s);
    m_issuer->setPlaceholderText(u"GitHub"_s);
    m_name->setObjectName(u"name"_s);
    m_name->setPlaceholderText(tr("ad@example.com"));
    auto *fields = new QFormLayout;
    fields->addRow(tr("Anahtar"), m_secret);
    fields->addRow(tr("Sağlayıcı"), m_issuer);
    fields->addRow(tr("Hesap"), m_name);
    layout->addLayout(fields);

    m_advancedToggle->setObjectName(u"advanced"_s);
    m_advancedToggle->setText(tr("Gelişmiş"));
    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setAutoRaise(true);
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advancedToggle->setArrowType(Qt::RightArrow);
    layout->addWidget(m_advancedToggle, 0, Qt::AlignLeft);

    m_algorithm->setObjectName(u"algorithm"_s);
    for (const OTPAlgorithm algorithm : allOTPAlgorithms)
        m_algorithm->addItem(rawValue(algorithm), QVariant::fromValue(int(algorithm)));
    m_digits->setObjectName(u"digits"_s);
    for (const int digits : {6, 7, 8})
        m_digits->addItem(QString::number(digits), digits);
    m_period->setObjectName(u"period"_s);
    for (const int period : {30, 60})
        m_period->addItem(tr("%n sn", nullptr, period), period);
    auto *advancedForm = new QFormLayout(m_advanced);
    advancedForm->setContentsMargins(18, 0, 0, 0);
    advancedForm->addRow(tr("Algoritma"), m_algorithm);
    advancedForm->addRow(tr("Basamak"), m_digits);
    advancedForm->addRow(tr("Süre"), m_period);
    m_advanced->setVisible(false);
    layout->addWidget(m_advanced);
    connect(m_advancedToggle, &QToolButton::toggled, this, [this](bool open) {
        m_advancedToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_advanced->setVisible(open);
        adjustSize();
    });

    m_error->setObjectName(u"error"_s);
    layout->addWidget(m_error);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
    m_add->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &ManualAddSheet::add);
    connect(m_secret, &QLineEdit::textChanged, this, &ManualAddSheet::updateAddEnabled);
    updateAddEnabled();

    setTabOrder(m_secret, m_issuer);
    setTabOrder(m_issuer, m_name);
    setTabOrder(m_name, m_advancedToggle);
    setTabOrder(m_advancedToggle, m_algorithm);
    setTabOrder(m_algorithm, m_digits);
    setTabOrder(m_digits, m_period);
    setTabOrder(m_period, m_cancel);
    setTabOrder(m_cancel, m_add);
    m_secret->setFocus();
}

QString ManualAddSheet::error() const
{
    return m_error->message();
}

void ManualAddSheet::updateAddEnabled()
{
    // Line breaks count as content here; the key check then rejects them.
    m_add->setEnabled(!trimmedOfSpacesAndTabs(m_secret->text()).isEmpty());
}

void ManualAddSheet::add()
{
    if (!m_add->isEnabled())
        return;
    const QString text = m_secret->text().trimmed();
    if (text.startsWith(u"otpauth")) {
        const ImportResult result = Importer::parse(text);
        if (!result.ok()) {
            m_error->setMessage(result.error().message());
            return;
        }
        m_store.setPending(result.accounts(), result.skips());
        accept();
        return;
    }

    const std::optional<QByteArray> secret = Base32::decode(text);
    if (!secret || secret->isEmpty()) {
        // Shared with the command line, which reports the same failure in the same words.
        m_error->setMessage(
            QCoreApplication::translate("ManualAdd", "Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."));
        return;
    }
    if (m_issuer->text().isEmpty() && m_name->text().isEmpty()) {
        m_error->setMessage(tr("Sağlayıcı ya da hesap adı yaz."));
        return;
    }

    ParsedAccount parsed;
    parsed.account.issuer = trimmedOfSpacesAndTabs(m_issuer->text());
    parsed.account.name = trimmedOfSpacesAndTabs(m_name->text());
    parsed.account.algorithm = OTPAlgorithm(m_algorithm->currentData().toInt());
    parsed.account.digits = m_digits->currentData().toInt();
    parsed.account.period = m_period->currentData().toInt();
    parsed.account.added = m_store.now();
    parsed.secret = *secret;
    m_store.setPending({parsed});
    accept();
}
