#include "../import/encryptedwriter.h"
#include "../import/protowriter.h"
#include "../store/faultysecretstore.h"
#include "core/base32.h"
#include "import/backup.h"
#include "import/importer.h"
#include "store/store.h"
#include "ui/backupcodessheet.h"
#include "ui/editaccountsheet.h"
#include "ui/healthbutton.h"
#include "ui/healthsheet.h"
#include "ui/importsheet.h"
#include "ui/manualaddsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime start(QDate(2025, 6, 1), QTime(9, 30, 5), Qt::UTC);
const QString invalidKey = u"Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."_s;
const QString nothingFound = u"Bu içerikte iki adımlı doğrulama hesabı bulunamadı."_s;
const QString hotp = u"Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir."_s;
const QString wrongPassword = u"Parola yanlış ya da dosya bozuk."_s;

// The push button with this text that the user can see in `root`; fails the test when there is none.
QPushButton *button(QWidget *root, const QString &text)
{
    for (QPushButton *candidate : root->findChildren<QPushButton *>()) {
        if (candidate->text() == text && candidate->isVisibleTo(root))
            return candidate;
    }
    qWarning("no visible button \"%s\"", qPrintable(text));
    return nullptr;
}

QStringList codeTexts(const QList<BackupCode> &codes)
{
    QStringList result;
    for (const BackupCode &code : codes)
        result.append(code.code);
    return result;
}

// What the sheet shows, row by row: "code" or "~code~" when struck through.
QStringList shownCodes(QWidget *sheet)
{
    QStringList result;
    for (const QLabel *label : sheet->findChildren<QLabel *>(u"code"_s))
        result.append(label->font().strikeOut() ? u'~' + label->text() + u'~' : label->text());
    return result;
}

void paste(QWidget *target, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

ParsedAccount parsed(const QString &issuer, const QString &name, const QByteArray &secret)
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.account.added = start;
    result.secret = secret;
    return result;
}

} // namespace

class TestSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void manualAddStagesTypedKey_data();
    void manualAddStagesTypedKey();
    void manualAddAdvancedPickers();
    void manualAddRejects_data();
    void manualAddRejects();
    void manualAddNeedsKeyText();
    void manualAddMigrationLinkStagesAll();

    void editSavesOnlyOnKaydet();

    void importPastedTextWithoutAccounts();
    void importFileWithLinksStagesAndCloses();
    void importOwnBackupAsksForPassword();
    void importEncryptedExportAsksForPassword_data();
    void importEncryptedExportAsksForPassword();
    void importClosesWhenAnythingStages();
    void importReadsOnAWorker();

    void backupCodesPasteRules_data();
    void backupCodesPasteRules();
    void backupCodesSaveAddsPendingText();
    void backupCodesSavingEmptyListRemovesEntry();
    void backupCodesCancelKeepsStoredList();
    void backupCodesCopyIsConcealed();
    void backupCodesSaveWaitsForAWriteUnderWay();

    void healthNoIssues();
    void healthRowsInOrder();
    void healthListsSixAccounts_data();
    void healthListsSixAccounts();
    void healthOpenSettings_data();
    void healthOpenSettings();
    void healthButtonFollowsTheStore();

private:
    std::unique_ptr<Store> openStore(Store::Options options = {});
    // Shows the sheet over the main window and waits until it has the keyboard.
    void present(QDialog &sheet);
    Account addAccount(const QString &issuer, const QByteArray &key, const QList<BackupCode> &codes = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<QWidget> m_window;
};

void TestSheets::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_keyring = std::make_unique<FaultySecretStore>();
    m_store = openStore();
    QVERIFY(m_store->keyringReachable());
    m_window = std::make_unique<QWidget>();
    m_window->resize(440, 560);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSettings(u"Quillmint"_s, u"Quillmint"_s).remove(u"settingsPane"_s);
}

void TestSheets::cleanup()
{
    m_window.reset();
    m_store.reset();
    m_keyring.reset();
    m_dir.reset();
}

std::unique_ptr<Store> TestSheets::openStore(Store::Options options)
{
    options.dataDir = m_dir->filePath(u"Quillmint"_s);
    if (!options.demo)
        options.secretStore = m_keyring.get();
    options.clock = [] { return start; };
    return std::make_unique<Store>(std::move(options));
}

void TestSheets::present(QDialog &sheet)
{
    sheet.show();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
}

Account TestSheets::addAccount(const QString &issuer, const QByteArray &key, const QList<BackupCode> &codes)
{
    ParsedAccount account = parsed(issuer, u"me@example.com"_s, key);
    account.codes = codes;
    if (m_store->add({account}) != 1)
        qWarning("account %s was not stored", qPrintable(issuer));
    return account.account;
}

// ---- Manual add ----------------------------------------------------------------------------------

void TestSheets::manualAddStagesTypedKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("storedIssuer");
    QTest::addColumn<QString>("storedName");

    QTest::newRow("lower case in groups")
        << u"jbsw y3dp ehpk 3pxp"_s << u"GitHub"_s << u"ana@example.com"_s << u"GitHub"_s << u"ana@example.com"_s;
    QTest::newRow("names trimmed of spaces")
        << u"JBSW-Y3DP-EHPK-3PXP===="_s << u"  GitHub "_s << u" ana "_s << u"GitHub"_s << u"ana"_s;
    // Only spaces still counts as a name given; what is stored is empty.
    QTest::newRow("issuer of spaces only")
        << u"  JBSWY3DPEHPK3PXP  "_s << u"   "_s << QString() << QString() << QString();
}

void TestSheets::manualAddStagesTypedKey()
{
    QFETCH(QString, key);
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, storedIssuer);
    QFETCH(QString, storedName);

    ManualAddSheet sheet(*m_store, m_window.get());
    present(sheet);
    QCOMPARE(sheet.focusWidget(), sheet.findChild<QLineEdit *>(u"secret"_s));
    // Typed field after field, moving on with Tab, as a user does.
    QTest::keyClicks(sheet.focusWidget(), key);
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), sheet.findChild<QLineEdit *>(u"issuer"_s));
    QTest::keyClicks(sheet.focusWidget(), issuer);
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), sheet.findChild<QLineEdit *>(u"name"_s));
    QTest::keyClicks(sheet.focusWidget(), name);
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Return);

    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QVERIFY(!sheet.isVisible());
    QCOMPARE(m_store->pending().size(), 1);
    const ParsedAccount staged = m_store->pending().first();
    QCOMPARE(staged.secret, QByteArray("Hello!\xde\xad\xbe\xef"));
    QCOMPARE(staged.account.issuer, storedIssuer);
    QCOMPARE(staged.account.name, storedName);
    QCOMPARE(staged.account.algorithm, OTPAlgorithm::sha1);
    QCOMPARE(staged.account.digits, 6);
    QCOMPARE(staged.account.period, 30);
    QCOMPARE(staged.account.added, start);
    QVERIFY(staged.codes.isEmpty());
    QVERIFY(m_store->accounts().isEmpty()); // only the review stores it
}

void TestSheets::manualAddAdvancedPickers()
{
    ManualAddSheet sheet(*m_store, m_window.get());
    present(sheet);
    auto *algorithm = sheet.findChild<QComboBox *>(u"algorithm"_s);
    auto *digits = sheet.findChild<QComboBox *>(u"digits"_s);
    auto *period = sheet.findChild<QComboBox *>(u"period"_s);
    QVERIFY(!algorithm->isVisible()); // collapsed at first
    QCOMPARE(algorithm->count(), 3);
    QCOMPARE(algorithm->itemText(2), u"SHA512"_s);
    QCOMPARE(digits->itemText(2), u"8"_s);
    QCOMPARE(period->itemText(1), u"60 sn"_s);

    QTest::keyClicks(sheet.focusWidget(), u"JBSWY3DPEHPK3PXP"_s);
    auto *name = sheet.findChild<QLineEdit *>(u"name"_s);
    QTest::keyClicks(name, u"ana"_s);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), sheet.findChild<QToolButton *>(u"advanced"_s));
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Space);
    QVERIFY(algorithm->isVisible());
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), algorithm);
    QTest::keyClick(algorithm, Qt::Key_End);
    QTest::keyClick(algorithm, Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), digits);
    QTest::keyClick(digits, Qt::Key_Down);
    QTest::keyClick(digits, Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), period);
    QTest::keyClick(period, Qt::Key_Down);
    QTest::keyClick(period, Qt::Key_Return);

    QCOMPARE(m_store->pending().size(), 1);
    const Account staged = m_store->pending().first().account;
    QCOMPARE(staged.algorithm, OTPAlgorithm::sha512);
    QCOMPARE(staged.digits, 7);
    QCOMPARE(staged.period, 60);
}

void TestSheets::manualAddRejects_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("digit 1") << u"JBSW Y3DP EHPK 3PX1"_s << u"GitHub"_s << QString() << invalidKey;
    QTest::newRow("digits 0 and 8") << u"ABC0DEF8"_s << u"GitHub"_s << QString() << invalidKey;
    QTest::newRow("padding only") << u"===="_s << u"GitHub"_s << QString() << invalidKey;
    QTest::newRow("no names") << u"JBSWY3DPEHPK3PXP"_s << QString() << QString() << u"Sağlayıcı ya da hesap adı yaz."_s;
    QTest::newRow("hotp link") << u"otpauth://hotp/Site:me?secret=JBSWY3DPEHPK3PXP&counter=3"_s << QString()
                               << QString() << hotp;
    // A link that cannot be read is named as damaged, not passed off as no link at all.
    QTest::newRow("link without key") << u"otpauth://totp/Site:me?issuer=Site"_s << u"Site"_s << u"me"_s
                                      << u"Bu içerikte eklenebilecek hesap yok. 1 hesap alınmadı: 1 bozuk."_s;
}

void TestSheets::manualAddRejects()
{
    QFETCH(QString, key);
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, message);

    ManualAddSheet sheet(*m_store, m_window.get());
    present(sheet);
    auto *keyField = sheet.findChild<QLineEdit *>(u"secret"_s);
    auto *issuerField = sheet.findChild<QLineEdit *>(u"issuer"_s);
    auto *nameField = sheet.findChild<QLineEdit *>(u"name"_s);
    QTest::keyClicks(keyField, key);
    QTest::keyClicks(issuerField, issuer);
    QTest::keyClicks(nameField, name);
    QTest::keyClick(keyField, Qt::Key_Return);

    QCOMPARE(sheet.error(), message);
    QVERIFY(sheet.findChild<QWidget *>(u"error"_s)->isVisible());
    QVERIFY(sheet.isVisible());
    QVERIFY(m_store->pending().isEmpty());
    QCOMPARE(keyField->text(), key);
    QCOMPARE(issuerField->text(), issuer);
    QCOMPARE(nameField->text(), name);

    // The message stays while the user edits, until the next attempt replaces it.
    QTest::keyClicks(issuerField, u"x"_s);
    QCOMPARE(sheet.error(), message);
}

void TestSheets::manualAddNeedsKeyText()
{
    ManualAddSheet sheet(*m_store, m_window.get());
    present(sheet);
    QPushButton *add = button(&sheet, u"Ekle"_s);
    QVERIFY(!add->isEnabled());
    auto *keyField = sheet.findChild<QLineEdit *>(u"secret"_s);
    QTest::keyClicks(keyField, u"  "_s);
    keyField->insert(u"\t"_s);
    QVERIFY(!add->isEnabled());
    QTest::keyClicks(sheet.findChild<QLineEdit *>(u"issuer"_s), u"GitHub"_s);
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Return);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.error(), QString());

    QTest::keyClicks(keyField, u"a"_s);
    QVERIFY(add->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QVERIFY(m_store->pending().isEmpty());
}

void TestSheets::manualAddMigrationLinkStagesAll()
{
    MigrationEntry first;
    first.secret = QByteArray(20, 'k');
    first.name = "ana@example.com";
    first.issuer = "GitHub";
    MigrationEntry second;
    second.secret = QByteArray(10, 'm');
    second.name = "ops";
    second.issuer = "AWS";
    second.digits = 2; // eight
    const QString link = migrationLink(migrationPayload({first.encoded(), second.encoded()}));

    ManualAddSheet sheet(*m_store, m_window.get());
    present(sheet);
    // Names and pickers belong to a typed key; a link brings its own.
    QTest::keyClicks(sheet.findChild<QLineEdit *>(u"issuer"_s), u"Ignored"_s);
    sheet.findChild<QComboBox *>(u"algorithm"_s)->setCurrentIndex(2);
    auto *keyField = sheet.findChild<QLineEdit *>(u"secret"_s);
    paste(keyField, u"  "_s + link + u" "_s);
    QTest::keyClick(keyField, Qt::Key_Return);

    QVERIFY(!sheet.isVisible());
    const QList<ParsedAccount> staged = m_store->pending();
    QCOMPARE(staged.size(), 2);
    QCOMPARE(staged[0].account.issuer, u"GitHub"_s);
    QCOMPARE(staged[0].account.name, u"ana@example.com"_s);
    QCOMPARE(staged[0].account.algorithm, OTPAlgorithm::sha1);
    QCOMPARE(staged[0].secret, first.secret);
    QCOMPARE(staged[1].account.issuer, u"AWS"_s);
    QCOMPARE(staged[1].account.digits, 8);
    QCOMPARE(staged[1].secret, second.secret);
}

// ---- Edit ------------------------------------------------------------------------------------------

void TestSheets::editSavesOnlyOnKaydet()
{
    const Account stored = addAccount(u"GitHub"_s, QByteArray(20, 'g'));
    {
        EditAccountSheet sheet(*m_store, stored, m_window.get());
        present(sheet);
        QTest::keyClicks(sheet.findChild<QLineEdit *>(u"issuer"_s), u" changed"_s);
        QTest::keyClick(sheet.focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_store->accounts(), QList<Account> {stored});
    }
    {
        EditAccountSheet sheet(*m_store, stored, m_window.get());
        present(sheet);
        sheet.findChild<QLineEdit *>(u"issuer"_s)->clear();
        sheet.findChild<QLineEdit *>(u"name"_s)->clear();
        QTest::keyClick(sheet.findChild<QLineEdit *>(u"name"_s), Qt::Key_Return);
        QVERIFY(!sheet.isVisible());
    }
    Account expected = stored;
    expected.issuer.clear();
    expected.name.clear();
    m_store.reset();
    m_store = openStore(); // read back from the accounts file
    QCOMPARE(m_store->accounts(), QList<Account> {expected});
    QCOMPARE(m_store->secrets().value(stored.id), QByteArray(20, 'g'));
}

// ---- Import ----------------------------------------------------------------------------------------

void TestSheets::importPastedTextWithoutAccounts()
{
    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    auto *text = sheet.findChild<QPlainTextEdit *>(u"text"_s);
    QPushButton *read = button(&sheet, u"Oku"_s);
    QVERIFY(!read->isEnabled());
    QCOMPARE(sheet.focusWidget(), text);
    QTest::keyClicks(text, u"hesap yok"_s);
    QTest::keyClick(text, Qt::Key_Return); // a line break, not a button
    QTest::keyClicks(text, u"burada"_s);
    QVERIFY(sheet.isVisible());
    QTest::mouseClick(read, Qt::LeftButton);

    QTRY_COMPARE(sheet.error(), nothingFound);
    QVERIFY(sheet.findChild<QWidget *>(u"error"_s)->isVisible());
    QCOMPARE(text->toPlainText(), u"hesap yok\nburada"_s);
    QVERIFY(m_store->pending().isEmpty());
    QVERIFY(sheet.isVisible());

    // A good paste then clears both the box and the old message.
    text->setPlainText(u"otpauth://totp/Site:me?secret=JBSWY3DPEHPK3PXP"_s);
    QTest::mouseClick(read, Qt::LeftButton);
    QTRY_COMPARE(m_store->pending().size(), 1);
    QCOMPARE(text->toPlainText(), QString());
    QCOMPARE(sheet.error(), QString());
    QVERIFY(!sheet.isVisible());
}

void TestSheets::importFileWithLinksStagesAndCloses()
{
    // Already stored accounts are staged all the same; the review marks them.
    addAccount(u"Site"_s, QByteArray("Hello!\xde\xad\xbe\xef"));
    const QString path = m_dir->filePath(u"export.txt"_s);
    writeFile(path,
        "otpauth://totp/Site:me%40example.com?secret=JBSWY3DPEHPK3PXP&issuer=Site\n"
        "otpauth://totp/Other:you?secret=KRSXG5A&digits=8\n");

    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    QString answer;
    int asked = 0;
    sheet.chooseFile = [&] {
        ++asked;
        return answer;
    };
    QTest::keyClick(&sheet, Qt::Key_Return); // no button of this sheet is the default
    QVERIFY(sheet.isVisible());
    QCOMPARE(asked, 0);
    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY(sheet.isVisible()); // cancelled: nothing happens
    QCOMPARE(sheet.error(), QString());

    answer = path;
    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    QTRY_VERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    const QList<ParsedAccount> staged = m_store->pending();
    QCOMPARE(staged.size(), 2);
    QVERIFY(m_store->exists(staged[0]));
    QCOMPARE(staged[1].account.issuer, u"Other"_s);
    QCOMPARE(staged[1].account.digits, 8);
}

void TestSheets::importOwnBackupAsksForPassword()
{
    // The file does not exist yet when it is chosen: only "Aç" may read it.
    const QString path = m_dir->filePath(u"Yedek.QUILLMINT"_s);
    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    sheet.chooseFile = [&] { return path; };
    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    QDialog *prompt = sheet.passwordPrompt();
    QVERIFY(prompt);
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    QCOMPARE(sheet.error(), QString());
    QVERIFY(m_store->pending().isEmpty());

    const std::optional<QByteArray> sealed
        = Backup::seal({parsed(u"Acme"_s, u"ana"_s, QByteArray(20, 'a'))}, u"doğru parola"_s);
    QVERIFY(sealed);
    writeFile(path, *sealed);

    auto *field = prompt->findChild<QLineEdit *>(u"password"_s);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QPushButton *open = button(prompt, u"Aç"_s);
    QVERIFY(!open->isEnabled());
    QTest::keyClick(field, Qt::Key_Return); // nothing typed: nothing happens
    QVERIFY(prompt->isVisible());
    QTest::keyClicks(field, u"yanlis parola"_s);
    QVERIFY(open->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!sheet.passwordPrompt());
    QTRY_COMPARE_WITH_TIMEOUT(sheet.error(), wrongPassword, 30000); // the key derivation takes its time
    QVERIFY(sheet.isVisible());
    QVERIFY(m_store->pending().isEmpty());

    // "Vazgeç" closes the prompt and reads nothing.
    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    QVERIFY(sheet.passwordPrompt());
    QTest::mouseClick(button(sheet.passwordPrompt(), u"Vazgeç"_s), Qt::LeftButton);
    QTRY_VERIFY(!sheet.passwordPrompt());
    QCOMPARE(sheet.error(), wrongPassword);

    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    prompt = sheet.passwordPrompt();
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    paste(prompt->findChild<QLineEdit *>(u"password"_s), u"doğru parola"_s);
    QTest::mouseClick(button(prompt, u"Aç"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), 30000);
    QCOMPARE(m_store->pending().size(), 1);
    QCOMPARE(m_store->pending().first().account.issuer, u"Acme"_s);
}

void TestSheets::importEncryptedExportAsksForPassword_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("Aegis file") << u"Aegis"_s << false;
    QTest::newRow("2FAS file") << u"2FAS"_s << false;
    QTest::newRow("pasted Aegis vault") << u"Aegis"_s << true;
}

// Another application's encrypted export is read once without a password; the prompt of our own
// backups then asks for its password and it is read again with it.
void TestSheets::importEncryptedExportAsksForPassword()
{
    QFETCH(QString, app);
    QFETCH(bool, pasted);
    const QString password = u"dışa aktarma"_s;
    const QJsonObject entry {{u"type"_s, u"totp"_s}, {u"name"_s, u"ana"_s}, {u"issuer"_s, u"Acme"_s},
        {u"info"_s, QJsonObject {{u"secret"_s, u"JBSWY3DPEHPK3PXP"_s}}}};
    const QJsonObject service {{u"name"_s, u"Acme"_s}, {u"secret"_s, u"JBSWY3DPEHPK3PXP"_s},
        {u"otp"_s, QJsonObject {{u"account"_s, u"ana"_s}}}};
    const QByteArray file = EncryptedWriter::toJson(app == u"Aegis"_s
            ? EncryptedWriter::aegisVault(
                {{u"version"_s, 3}, {u"entries"_s, QJsonArray {entry}}}, {EncryptedWriter::AegisSlot {1, password, {}}})
            : EncryptedWriter::twoFASBackup(QJsonArray {service}, password));
    const QString path = m_dir->filePath(u"export.json"_s);
    writeFile(path, file);

    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    sheet.chooseFile = [&] { return path; };
    auto *text = sheet.findChild<QPlainTextEdit *>(u"text"_s);
    const auto readIt = [&] {
        if (pasted) {
            text->setPlainText(QString::fromUtf8(file));
            QTest::mouseClick(button(&sheet, u"Oku"_s), Qt::LeftButton);
        } else {
            QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
        }
    };

    readIt();
    QTRY_VERIFY_WITH_TIMEOUT(sheet.passwordPrompt(), 30000);
    QDialog *prompt = sheet.passwordPrompt();
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    QCOMPARE(sheet.error(), QString());
    auto *field = prompt->findChild<QLineEdit *>(u"password"_s);
    QTest::keyClicks(field, u"yanlis parola"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!sheet.passwordPrompt());
    QTRY_COMPARE_WITH_TIMEOUT(sheet.error(), wrongPassword, 30000);
    QVERIFY(!sheet.passwordPrompt()); // a wrong password is said, not asked again
    QVERIFY(sheet.isVisible());
    QVERIFY(m_store->pending().isEmpty());

    // "Vazgeç": nothing is read, and the advice for encrypted exports stands.
    readIt();
    QTRY_VERIFY_WITH_TIMEOUT(sheet.passwordPrompt(), 30000);
    QTest::mouseClick(button(sheet.passwordPrompt(), u"Vazgeç"_s), Qt::LeftButton);
    QTRY_VERIFY(!sheet.passwordPrompt());
    QCOMPARE(sheet.error(), ImportError::encrypted(app).message());
    QVERIFY(m_store->pending().isEmpty());

    readIt();
    QTRY_VERIFY_WITH_TIMEOUT(sheet.passwordPrompt(), 30000);
    prompt = sheet.passwordPrompt();
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    paste(prompt->findChild<QLineEdit *>(u"password"_s), password);
    QTest::mouseClick(button(prompt, u"Aç"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), 30000);
    QCOMPARE(m_store->pending().size(), 1);
    QCOMPARE(m_store->pending().first().account.issuer, u"Acme"_s);
    QCOMPARE(m_store->pending().first().account.name, u"ana"_s);
    QCOMPARE(m_store->pending().first().secret, Base32::decode(u"JBSWY3DPEHPK3PXP"_s).value());
    if (pasted)
        QCOMPARE(text->toPlainText(), QString());
}

void TestSheets::importClosesWhenAnythingStages()
{
    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    sheet.chooseFile = [&] { return m_dir->filePath(u"backup.quillmint"_s); };
    QTest::mouseClick(button(&sheet, u"Dosya seç…"_s), Qt::LeftButton);
    QPointer<QDialog> prompt = sheet.passwordPrompt();
    QVERIFY(prompt && prompt->isVisible());
    m_store->setPending({});
    QVERIFY(sheet.isVisible());
    m_store->setPending({parsed(u"Scanned"_s, u"me"_s, QByteArray(20, 's'))}); // e.g. a screen scan
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QVERIFY(!prompt || !prompt->isVisible()); // the prompt goes with the sheet
}

// A long export is read away from the UI thread: the sheet keeps turning and takes no second
// read meanwhile, then stages every account at once.
void TestSheets::importReadsOnAWorker()
{
    QStringList links;
    for (int i = 0; i < 5000; ++i) {
        Account account;
        account.issuer = u"Site %1"_s.arg(i);
        account.name = u"user%1"_s.arg(i);
        links.append(Importer::link(account, QByteArray(20, char(i)), {}));
    }
    ImportSheet sheet(*m_store, m_window.get());
    present(sheet);
    sheet.findChild<QPlainTextEdit *>(u"text"_s)->setPlainText(links.join(u'\n'));
    QPushButton *read = button(&sheet, u"Oku"_s);
    QPushButton *pick = button(&sheet, u"Dosya seç…"_s);
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(sheet.isReading());
    QVERIFY(m_store->pending().isEmpty());
    QVERIFY(!read->isEnabled());
    QVERIFY(!pick->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), 30000);
    QCOMPARE(m_store->pending().size(), 5000);
    QCOMPARE(m_store->pending().at(4321).account.issuer, u"Site 4321"_s);
    QVERIFY(!sheet.isReading());
    QVERIFY(pick->isEnabled());

    // Closed while it reads, the sheet stages nothing.
    m_store->setPending({});
    present(sheet);
    sheet.findChild<QPlainTextEdit *>(u"text"_s)->setPlainText(links.join(u'\n'));
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(sheet.isReading());
    QTest::mouseClick(button(&sheet, u"Kapat"_s), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    // The read ends on the worker and its outcome is delivered; nothing comes of it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QTest::qWait(50);
    QVERIFY(m_store->pending().isEmpty());
}

// ---- Backup codes ----------------------------------------------------------------------------------

void TestSheets::backupCodesPasteRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("added");

    QTest::newRow("lines, spaces and commas")
        << u"1234 5678\nabcd-efgh,\nx1"_s << QStringList {u"1234"_s, u"5678"_s, u"abcd-efgh"_s};
    QTest::newRow("case-sensitive, once each") << u"AAAA;aaaa,AAAA"_s << QStringList {u"AAAA"_s, u"aaaa"_s};
    QTest::newRow("brackets and full stop") << u"(wxyz-9876)."_s << QStringList {u"wxyz-9876"_s};
    QTest::newRow("already in the list") << u"1111-2222\n3333-4444"_s << QStringList {u"3333-4444"_s};
    QTest::newRow("nothing long enough") << u"ab, c;d\n"_s << QStringList {};
}

void TestSheets::backupCodesPasteRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, added);

    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'), {{QUuid::createUuid(), u"1111-2222"_s, true}});
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    QCOMPARE(sheet.windowTitle(), u"GitHub yedek kodları"_s);
    auto *box = sheet.findChild<QPlainTextEdit *>(u"paste"_s);
    QPushButton *add = button(&sheet, u"Ekle"_s);
    QVERIFY(!add->isEnabled());
    paste(box, text);
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);

    QCOMPARE(box->toPlainText(), QString());
    QCOMPARE(codeTexts(sheet.codes()), QStringList {u"1111-2222"_s} + added);
    QStringList shown {u"~1111-2222~"_s};
    shown += added;
    QCOMPARE(shownCodes(&sheet), shown);
    const int unused = int(added.size());
    QCOMPARE(sheet.findChild<QLabel *>(u"unused"_s)->text(), u"%1 kod kullanılmadı"_s.arg(unused));
    QCOMPARE(codeTexts(m_store->backupCodes().value(account.id)), QStringList {u"1111-2222"_s}); // not saved yet
}

void TestSheets::backupCodesSaveAddsPendingText()
{
    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'));
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    QVERIFY(!sheet.findChild<QWidget *>(u"codes"_s)->isVisible()); // no list while there are no codes
    auto *box = sheet.findChild<QPlainTextEdit *>(u"paste"_s);
    QCOMPARE(sheet.focusWidget(), box);
    QTest::keyClicks(box, u"1111-aaaa"_s);
    QTest::keyClick(box, Qt::Key_Return); // a line break in the box, not "Kaydet"
    QTest::keyClicks(box, u"2222-bbbb"_s);
    QVERIFY(sheet.isVisible());
    QTest::mouseClick(button(&sheet, u"Kaydet"_s), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());

    // Read back from the keyring by a store that starts afresh.
    m_store.reset();
    m_store = openStore();
    const QList<BackupCode> stored = m_store->backupCodes().value(account.id);
    QCOMPARE(codeTexts(stored), (QStringList {u"1111-aaaa"_s, u"2222-bbbb"_s}));
    QVERIFY(!stored[0].used && !stored[1].used);
}

void TestSheets::backupCodesSavingEmptyListRemovesEntry()
{
    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'),
        {{QUuid::createUuid(), u"1111-2222"_s, false}, {QUuid::createUuid(), u"3333-4444"_s, true}});
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    QCOMPARE(shownCodes(&sheet), (QStringList {u"1111-2222"_s, u"~3333-4444~"_s}));
    QCOMPARE(sheet.findChild<QLabel *>(u"unused"_s)->text(), u"1 kod kullanılmadı"_s);
    for (int i = 0; i < 2; ++i) {
        QToolButton *trash = nullptr;
        for (QToolButton *candidate : sheet.findChildren<QToolButton *>()) {
            if (candidate->toolTip() == u"Sil"_s)
                trash = candidate;
        }
        QVERIFY(trash);
        QTest::mouseClick(trash, Qt::LeftButton);
        QTRY_COMPARE(int(sheet.codes().size()), 1 - i);
    }
    QCOMPARE(shownCodes(&sheet), QStringList());
    QVERIFY(!sheet.findChild<QWidget *>(u"codes"_s)->isVisible());
    QTest::keyClick(&sheet, Qt::Key_Return);
    QVERIFY(!sheet.isVisible());

    QVERIFY(!m_store->backupCodes().contains(account.id));
    m_store.reset();
    m_store = openStore();
    QVERIFY(!m_store->backupCodes().contains(account.id));
    const QList<HealthIssue> issues = m_store->healthIssues();
    QCOMPARE(issues.first().kind, HealthIssue::Kind::noCodes);
    QCOMPARE(issues.first().accounts, QList<Account> {account});
}

void TestSheets::backupCodesCancelKeepsStoredList()
{
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, false}};
    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'), codes);
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    auto *used = sheet.findChild<QCheckBox *>();
    QCOMPARE(used->toolTip(), u"Kullanıldı"_s);
    QTest::mouseClick(used, Qt::LeftButton);
    QCOMPARE(shownCodes(&sheet), QStringList {u"~1111-2222~"_s});
    QCOMPARE(sheet.findChild<QLabel *>(u"unused"_s)->text(), u"0 kod kullanılmadı"_s);
    QVERIFY(sheet.codes().first().used);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(m_store->backupCodes().value(account.id), codes);
}

void TestSheets::backupCodesSaveWaitsForAWriteUnderWay()
{
    Store::Options options;
    options.keyringInBackground = true;
    m_store = openStore(std::move(options));
    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'));
    const Account other = addAccount(u"Other"_s, QByteArray(20, 'o'));
    QTRY_VERIFY_WITH_TIMEOUT(!m_store->busy() && m_store->accounts().size() == 2, 20000);

    m_keyring->writeDelay = std::chrono::milliseconds(500);
    m_store->remove(other);
    QVERIFY(m_store->busy());
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    QTest::keyClicks(sheet.findChild<QPlainTextEdit *>(u"paste"_s), u"1111-aaaa"_s);
    QPushButton *save = button(&sheet, u"Kaydet"_s);
    QVERIFY(!save->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return);
    QVERIFY(sheet.isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(codeTexts(m_store->backupCodes().value(account.id)), QStringList {u"1111-aaaa"_s}, 20000);
    m_keyring->writeDelay = std::chrono::milliseconds(0);
}

void TestSheets::backupCodesCopyIsConcealed()
{
    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g'),
        {{QUuid::createUuid(), u"1111-2222"_s, false}, {QUuid::createUuid(), u"3333-4444"_s, false}});
    m_store->flash(u"önceki"_s);
    BackupCodesSheet sheet(*m_store, account, m_window.get());
    present(sheet);
    QList<QToolButton *> copies;
    for (QToolButton *candidate : sheet.findChildren<QToolButton *>()) {
        if (candidate->toolTip() == u"Kopyala"_s)
            copies.append(candidate);
    }
    QCOMPARE(copies.size(), 2);
    QTest::mouseClick(copies[1], Qt::LeftButton);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), u"3333-4444"_s);
    QVERIFY(data->hasFormat(u"org.nspasteboard.ConcealedType"_s));
    QCOMPARE(data->data(u"x-kde-passwordManagerHint"_s), QByteArray("secret"));
    QCOMPARE(m_store->toast(), u"önceki"_s); // the sheet says nothing
    QVERIFY(sheet.isVisible());
}

// ---- Health ----------------------------------------------------------------------------------------

void TestSheets::healthNoIssues()
{
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, false}};
    for (bool withAccounts : {false, true}) {
        if (withAccounts) {
            addAccount(u"GitHub"_s, QByteArray(20, 'g'), codes);
            addAccount(u"AWS"_s, QByteArray(10, 'a'), codes);
            Preferences prefs = m_store->prefs();
            prefs.lockEnabled = true;
            prefs.lastBackup = start;
            m_store->setPrefs(prefs);
        }
        HealthSheet sheet(*m_store, m_window.get());
        present(sheet);
        QWidget *none = sheet.findChild<QWidget *>(u"noIssues"_s);
        QVERIFY(none && none->isVisible());
        bool found = false;
        for (const QLabel *label : none->findChildren<QLabel *>())
            found = found || label->text() == u"Sorun yok. Hesapların yedekli ve korumalı."_s;
        QVERIFY(found);
        HealthButton healthButton(*m_store);
        QCOMPARE(healthButton.toolTip(), u"Sağlık kontrolü: sorun yok"_s);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
    }
}

void TestSheets::healthRowsInOrder()
{
    // A shared key, a short key, no codes, no backup and no lock: one row each, in this order.
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, false}};
    addAccount(u"Twin A"_s, QByteArray(20, 't'), codes);
    addAccount(u"Twin B"_s, QByteArray(20, 't'), codes);
    addAccount(u"Short"_s, QByteArray(9, 's'));
    HealthSheet sheet(*m_store, m_window.get());
    present(sheet);

    QStringList rows;
    const QStringList kinds {u"duplicate"_s, u"shortSecret"_s, u"noCodes"_s, u"noBackup"_s, u"noLock"_s};
    int lastTop = -1;
    for (const QString &kind : kinds) {
        QWidget *row = sheet.findChild<QWidget *>(kind);
        QVERIFY2(row && row->isVisible(), qPrintable(kind));
        const int top = row->mapTo(&sheet, QPoint(0, 0)).y();
        QVERIFY2(top > lastTop, qPrintable(kind));
        lastTop = top;
        const QPushButton *open = row->findChild<QPushButton *>();
        const bool fixedInSettings = kind == u"noBackup" || kind == u"noLock";
        QCOMPARE(open != nullptr, fixedInSettings);
        if (open)
            QCOMPARE(open->text(), u"Ayarlar'ı aç"_s);
        const QLabel *accounts = row->findChild<QLabel *>(u"accounts"_s);
        QCOMPARE(accounts != nullptr, !fixedInSettings);
        if (accounts)
            rows.append(kind + u": "_s + accounts->text());
    }
    QCOMPARE(rows, (QStringList {u"duplicate: Twin A, Twin B"_s, u"shortSecret: Short"_s, u"noCodes: Short"_s}));
    QStringList noCodesTexts;
    for (const QLabel *label : sheet.findChild<QWidget *>(u"noCodes"_s)->findChildren<QLabel *>())
        noCodesTexts.append(label->text());
    QVERIFY(noCodesTexts.contains(u"1 hesabın yedek kodu yok"_s));
}

void TestSheets::healthListsSixAccounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");

    QTest::newRow("six") << 6 << u"Site 1, Site 2, Site 3, Site 4, Site 5, Site 6"_s;
    QTest::newRow("seven") << 7 << u"Site 1, Site 2, Site 3, Site 4, Site 5, Site 6…"_s;
    QTest::newRow("eight") << 8 << u"Site 1, Site 2, Site 3, Site 4, Site 5, Site 6…"_s;
}

void TestSheets::healthListsSixAccounts()
{
    QFETCH(int, count);
    QFETCH(QString, line);

    QList<ParsedAccount> accounts;
    for (int i = count; i >= 1; --i) // stored in reverse: the sheet lists in display order
        accounts.append(parsed(u"Site %1"_s.arg(i), u"me"_s, QByteArray(20, char('a' + i))));
    QCOMPARE(m_store->add(accounts), count);
    HealthSheet sheet(*m_store, m_window.get());
    present(sheet);
    QWidget *row = sheet.findChild<QWidget *>(u"noCodes"_s);
    QVERIFY(row);
    QCOMPARE(row->findChild<QLabel *>(u"accounts"_s)->text(), line);
}

void TestSheets::healthOpenSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("backedUp");
    QTest::addColumn<QString>("pane");

    QTest::newRow("no backup") << u"noBackup"_s << false << u"Veri"_s;
    QTest::newRow("stale backup") << u"staleBackup"_s << true << u"Veri"_s;
    QTest::newRow("no lock") << u"noLock"_s << false << u"Güvenlik"_s;
}

void TestSheets::healthOpenSettings()
{
    QFETCH(QString, kind);
    QFETCH(bool, backedUp);
    QFETCH(QString, pane);

    addAccount(u"GitHub"_s, QByteArray(20, 'g'));
    if (backedUp) {
        Preferences prefs = m_store->prefs();
        prefs.lastBackup = start.addSecs(-1);
        m_store->setPrefs(prefs);
    }
    HealthSheet sheet(*m_store, m_window.get());
    present(sheet);
    bool visibleWhenAsked = true;
    QString paneWhenAsked;
    int asked = 0;
    connect(&sheet, &HealthSheet::openSettingsRequested, this, [&] {
        ++asked;
        visibleWhenAsked = sheet.isVisible();
        paneWhenAsked = QSettings(u"Quillmint"_s, u"Quillmint"_s).value(u"settingsPane"_s).toString();
    });
    QWidget *row = sheet.findChild<QWidget *>(kind);
    QVERIFY(row);
    QTest::mouseClick(row->findChild<QPushButton *>(), Qt::LeftButton);

    QCOMPARE(asked, 1);
    QVERIFY(!visibleWhenAsked);
    QCOMPARE(paneWhenAsked, pane);
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Quillmint/Quillmint.conf"_s));
}

void TestSheets::healthButtonFollowsTheStore()
{
    HealthButton healthButton(*m_store);
    QCOMPARE(healthButton.count(), 0);
    QCOMPARE(healthButton.toolTip(), u"Sağlık kontrolü: sorun yok"_s);

    const Account account = addAccount(u"GitHub"_s, QByteArray(20, 'g')); // no codes, no backup, no lock
    QCOMPARE(healthButton.toolTip(), u"Sağlık kontrolü: 3 uyarı"_s);
    m_store->setCodes({{QUuid::createUuid(), u"1111-2222"_s, false}}, account);
    QCOMPARE(healthButton.toolTip(), u"Sağlık kontrolü: 2 uyarı"_s);
    Preferences prefs = m_store->prefs();
    prefs.lockEnabled = true;
    m_store->setPrefs(prefs);
    QCOMPARE(healthButton.toolTip(), u"Sağlık kontrolü: 1 uyarı"_s);

    QSignalSpy sheetChanged(m_store.get(), &Store::sheetChanged);
    QTest::mouseClick(&healthButton, Qt::LeftButton);
    QCOMPARE(m_store->sheet(), MainSheet::health);
    QCOMPARE(sheetChanged.count(), 1);

    // Demo mode shows a clean bill whatever the data says.
    Store::Options demo;
    demo.demo = true;
    demo.demoSetUp = [](Store &store) { store.add({parsed(u"Demo"_s, u"me"_s, QByteArray(20, 'd'))}); };
    const auto demoStore = openStore(demo);
    QVERIFY(!demoStore->healthIssues().isEmpty());
    HealthButton demoButton(*demoStore);
    QCOMPARE(demoButton.count(), 0);
    QCOMPARE(demoButton.toolTip(), u"Sağlık kontrolü: sorun yok"_s);
}

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
