#include "ui/importsheet.h"

#include "core/wipe.h"
#include "import/importer.h"
#include "store/store.h"
#include "ui/sheetparts.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

struct Guide {
    QString name;
    QString instruction;
};

QList<Guide> guides()
{
    return {
        {u"Google Authenticator"_s,
            ImportSheet::tr("Telefonda ⋮ › Hesapları aktar › Dışa aktar. Çıkan QR kodu telefon yansıtmayla bilgisayar "
                            "ekranında aç ve Ekranı tara'ya bas, ya da QR'ın fotoğrafını çekip görsel olarak seç.")},
        {u"Microsoft Authenticator"_s,
            ImportSheet::tr("Dışa aktarma yok. Her sitede 2FA ayarına girip yeni QR kodu Quillmint ile tara. Microsoft "
                            "hesabındaki \"Onayla\" bildirimi yalnız Microsoft'un uygulamasında çalışır.")},
        {u"Authy"_s, ImportSheet::tr("Authy dışa aktarmaya izin vermez. Hesapları sitelerden yeniden ekle.")},
        {u"2FAS"_s,
            ImportSheet::tr("Ayarlar › 2FAS Yedekleri › Dışa aktar. Dosyayı seç; şifreliyse parolası sorulur.")},
        {u"Aegis"_s, ImportSheet::tr("Ayarlar › İçe/Dışa aktar › Dışa aktar, JSON. Şifreliyse parolası sorulur.")},
        {u"andOTP"_s, ImportSheet::tr("Menü › Yedekler › Düz yedek (şifresiz JSON). Dosyayı seç, sonra sil.")},
        {u"FreeOTP+"_s, ImportSheet::tr("⋮ › Dışa aktar › JSON biçiminde. Dosyayı seç, sonra sil.")},
        {u"Bitwarden"_s,
            ImportSheet::tr("Araçlar › Kasayı dışa aktar › .json ya da .csv, şifresiz. Dosyayı seç, sonra sil.")},
        {u"Proton Authenticator"_s, ImportSheet::tr("Ayarlar › Dışa aktar, parola koymadan. Dosyayı seç, sonra sil.")},
        {u"LastPass Authenticator"_s,
            ImportSheet::tr("Ayarlar › Hesapları aktar › Dosyaya aktar. Dosyayı seç, sonra sil.")},
        {u"Authenticator Pro"_s,
            ImportSheet::tr("⋮ › Yedekle › Dosyaya yedekle, parola koymadan. Dosyayı seç, sonra sil.")},
        {ImportSheet::tr("Ente Auth ve diğerleri"),
            ImportSheet::tr("Düz metin dışa aktarma otpauth bağlantıları içerir; dosyayı seç ya da yapıştır.")},
    };
}

// Asks for the password of an own backup; "Aç" stays disabled while the field is empty.
class PasswordPrompt : public QDialog {
public:
    explicit PasswordPrompt(QWidget *parent)
        : QDialog(parent)
        , m_field(new QLineEdit)
    {
        setObjectName(u"passwordPrompt"_s);
        setWindowTitle(ImportSheet::tr("Yedeğin parolası"));
        setWindowModality(Qt::WindowModal);
        setFixedWidth(360);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 18, 20, 16);
        layout->setSpacing(12);
        layout->addWidget(SheetParts::label(ImportSheet::tr("Yedeğin parolası"), TextStyle::headline));
        m_field->setObjectName(u"password"_s);
        m_field->setEchoMode(QLineEdit::Password);
        m_field->setPlaceholderText(ImportSheet::tr("Parola"));
        m_field->setAccessibleName(m_field->placeholderText());
        layout->addWidget(m_field);

        auto *cancel = new QPushButton(ImportSheet::tr("Vazgeç"));
        auto *open = new QPushButton(ImportSheet::tr("Aç"));
        open->setDefault(true);
        open->setEnabled(false);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(open);
        layout->addLayout(buttons);
        connect(
            m_field, &QLineEdit::textChanged, open, [open](const QString &text) { open->setEnabled(!text.isEmpty()); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(open, &QPushButton::clicked, this, &QDialog::accept);
        m_field->setFocus();
    }

    /// The typed password; the field is emptied, so the text lives only with the caller.
    QString takePassword()
    {
        const QString password = m_field->text();
        m_field->clear();
        return password;
    }

private:
    QLineEdit *m_field;
};

} // namespace

ImportSheet::ImportSheet(Store &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_text(new QPlainTextEdit)
    , m_read(new QPushButton(tr("Oku")))
    , m_error(new SheetParts::ErrorLine)
{
    setWindowTitle(tr("Başka uygulamadan içe aktar"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 620);
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, tr("Başka uygulamadan içe aktar")); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->addWidget(SheetParts::label(tr("Başka uygulamadan içe aktar"), TextStyle::headline, false, false));
    header->addStretch();
    // The sheet has no default button: Return belongs to the text box, and a dialog without a
    // default would otherwise promote its first button to one.
    auto *close = new QPushButton(tr("Kapat"));
    close->setAutoDefault(false);
    header->addWidget(close);
    layout->addLayout(header);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    layout->addSpacing(4);
    layout->addWidget(SheetParts::label(tr("Dosyadan"), TextStyle::semibold));
    layout->addWidget(
        SheetParts::label(tr("2FAS ya da Aegis yedeği (şifreli ya da değil); andOTP, FreeOTP+, Bitwarden, Proton "
                             "Authenticator, LastPass ya da Authenticator Pro şifresiz yedeği; otpauth bağlantıları "
                             "içeren metin dosyası ya da Quillmint şifreli yedeği."),
            TextStyle::callout, true));
    m_pick = new QPushButton(tr("Dosya seç…"));
    m_pick->setAutoDefault(false);
    layout->addWidget(m_pick, 0, Qt::AlignLeft);
    connect(m_pick, &QPushButton::clicked, this, &ImportSheet::pickFile);

    layout->addSpacing(4);
    m_text->setObjectName(u"text"_s);
    m_text->setPlaceholderText(tr("Metin ya da bağlantı yapıştır"));
    // The hint in the box is all the label it has; a screen reader reads a placeholder as no name.
    m_text->setAccessibleName(m_text->placeholderText());
    m_text->setFixedHeight(110);
    m_text->setTabChangesFocus(true);
    layout->addWidget(m_text);
    m_read->setEnabled(false);
    m_read->setAutoDefault(false);
    layout->addWidget(m_read, 0, Qt::AlignRight);
    connect(m_text, &QPlainTextEdit::textChanged, this, &ImportSheet::updateButtons);
    connect(m_read, &QPushButton::clicked, this, &ImportSheet::read);

    m_error->setObjectName(u"error"_s);
    layout->addWidget(m_error);

    layout->addSpacing(4);
    QLabel *guidesTitle = SheetParts::label(tr("Uygulamaya göre"), TextStyle::semibold);
    layout->addWidget(guidesTitle);
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    const QList<Guide> all = guides();
    for (qsizetype row = 0; row < all.size(); ++row) {
        QLabel *name = SheetParts::label(all[row].name, TextStyle::calloutSemibold);
        name->setFixedWidth(150);
        grid->addWidget(name, int(row), 0, Qt::AlignTop);
        grid->addWidget(SheetParts::label(all[row].instruction, TextStyle::callout, true), int(row), 1, Qt::AlignTop);
    }
    grid->setRowStretch(int(all.size()), 1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"guides"_s);
    // Only text inside: the keyboard scrolls it from the area itself, read by the title above it.
    scroll->setAccessibleName(guidesTitle->text());
    scroll->setWidget(table);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll, 1);

    // Whatever stages accounts while the sheet is open (this sheet, a scan) hands over to the review.
    connect(&m_store, &Store::pendingChanged, this, [this] {
        if (!m_store.pending().isEmpty())
            accept();
    });
    m_text->setFocus();
}

ImportSheet::~ImportSheet() = default;

void ImportSheet::done(int result)
{
    // The prompt is a window of its own: hiding the sheet would leave it on screen.
    if (m_prompt)
        m_prompt->close();
    // A read still under way is dropped with the paste: a closed sheet stages nothing.
    for (QFutureWatcher<void> *reading : findChildren<QFutureWatcher<void> *>()) {
        reading->disconnect(this);
        reading->deleteLater();
    }
    m_reading = false;
    updateButtons();
    QDialog::done(result);
}

QString ImportSheet::error() const
{
    return m_error->message();
}

void ImportSheet::updateButtons()
{
    m_read->setEnabled(!m_reading && !m_text->document()->isEmpty());
    m_pick->setEnabled(!m_reading);
}

void ImportSheet::read()
{
    run([text = m_text->toPlainText()](const QString &password) { return Importer::parse(text, password); }, {}, true);
}

// Reading runs on a worker thread, so that an export of tens of thousands of accounts, or a backup's
// key derivation, never freezes the windows; the outcome is applied here when it is back.
void ImportSheet::run(std::function<ImportResult(const QString &)> reader, const QString &password, bool fromText)
{
    m_reading = true;
    updateButtons();
    auto outcome = std::make_shared<std::optional<ImportResult>>();
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, outcome, reader, password, fromText] {
        watcher->deleteLater();
        m_reading = false;
        updateButtons();
        const ImportResult &result = **outcome;
        if (!result.ok() && password.isEmpty() && result.error().passwordCanOpen()) {
            // Another application's encrypted export: its password opens it here, as for our own backups.
            m_error->setMessage(QString());
            const QString advice = result.error().message();
            askPassword([this, reader, fromText](const QString &typed) { run(reader, typed, fromText); },
                [this, advice] { m_error->setMessage(advice); });
            return;
        }
        if (!result.ok()) {
            m_error->setMessage(result.error().message());
            return;
        }
        if (fromText)
            m_text->clear();
        m_error->setMessage(QString());
        m_store.setPending(result.accounts(), result.skips());
    });
    watcher->setFuture(QtConcurrent::run([reader, password, outcome] { outcome->emplace(reader(password)); }));
}

void ImportSheet::pickFile()
{
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty())
        return;
    if (Importer::isOwnBackup(path)) {
        askPassword([this, path](const QString &password) { load(path, password); });
        return;
    }
    load(path, QString());
}

void ImportSheet::askPassword(std::function<void(const QString &)> readWith, std::function<void()> cancelled)
{
    delete m_prompt;
    auto *prompt = new PasswordPrompt(this);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    m_prompt = prompt;
    connect(prompt, &QDialog::accepted, this, [prompt, readWith = std::move(readWith)] {
        QString password = prompt->takePassword();
        readWith(password);
        wipeSecret(password);
    });
    if (cancelled)
        connect(prompt, &QDialog::rejected, this, std::move(cancelled));
    prompt->open();
}

void ImportSheet::load(const QString &path, const QString &password)
{
    run([path](const QString &typed) { return Importer::loadFile(path, typed); }, password, false);
}
