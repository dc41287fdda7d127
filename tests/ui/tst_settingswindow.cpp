#include "../store/faultysecretstore.h"
#include "import/backup.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/applanguage.h"
#include "system/autostart.h"
#include "ui/apptheme.h"
#include "ui/ds.h"
#include "ui/settingswindow.h"
#include "ui/transfersheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QSettings appSettings()
{
    return QSettings(u"Quillmint"_s, u"Quillmint"_s);
}

template <typename T> T *withText(QWidget *root, const QString &text)
{
    for (T *widget : root->findChildren<T *>())
        if (widget->text() == text)
            return widget;
    return nullptr;
}

QComboBox *comboHolding(QWidget *root, const QString &itemText)
{
    for (QComboBox *box : root->findChildren<QComboBox *>())
        if (box->findText(itemText) >= 0)
            return box;
    return nullptr;
}

QList<qint64> values(QComboBox *box)
{
    QList<qint64> all;
    for (int i = 0; i < box->count(); ++i)
        all.append(box->itemData(i).toLongLong());
    return all;
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_keyring = std::make_unique<FaultySecretStore>();
        Store::Options options;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        m_store = std::make_unique<Store>(std::move(options));
        for (const char *key : {"AppleLanguages", "settingsPane", "appTheme", "backgroundNoticeMuted"})
            appSettings().remove(QLatin1StringView(key));
        QFile::remove(Autostart::entryPath());
    }

    void cleanup()
    {
        m_window.reset();
        m_store.reset();
        m_keyring.reset();
        m_dir.reset();
        QFile::remove(Autostart::entryPath());
        QApplication::setPalette(DS::palette(Appearance::light));
    }

    void paneIsRemembered()
    {
        appSettings().setValue(u"settingsPane"_s, u"Veri"_s); // as the health sheet leaves it
        open();
        QCOMPARE(m_window->pane(), SettingsWindow::Pane::data);
        m_window->showPane(SettingsWindow::Pane::security);
        QCOMPARE(appSettings().value(u"settingsPane"_s).toString(), u"Güvenlik"_s);
        appSettings().setValue(u"settingsPane"_s, u"nonsense"_s);
        m_window->showStoredPane();
        QCOMPARE(m_window->pane(), SettingsWindow::Pane::general);
    }

    // Choosing a language stores it at once and offers the relaunch; "system" removes the key.
    void languageChoice()
    {
        open();
        QComboBox *language = comboHolding(m_window.get(), u"Español"_s);
        QVERIFY(language);
        QLabel *pending = withText<QLabel>(m_window.get(), u"Yeni dil, uygulama yeniden açılınca geçerli olur."_s);
        QVERIFY(pending);
        QVERIFY(!pending->isVisibleTo(m_window.get()));

        language->setCurrentIndex(language->findText(u"English"_s));
        QCOMPARE(appSettings().value(u"AppleLanguages"_s).toStringList(), QStringList {u"en"_s});
        QCOMPARE(AppLanguages::selected(), AppLanguage::en);
        QVERIFY(pending->isVisibleTo(m_window.get()));

        language->setCurrentIndex(0); // "Sistem dili"
        QVERIFY(!appSettings().contains(u"AppleLanguages"_s));
        QVERIFY(!pending->isVisibleTo(m_window.get()));
    }

    void autostartFollowsTheSwitch()
    {
        open();
        auto *login = withText<QCheckBox>(m_window.get(), u"Oturum açılınca Quillmint'i başlat"_s);
        QVERIFY(login);
        QVERIFY(!login->isChecked());
        login->setChecked(true);
        QVERIFY(QFile::exists(Autostart::entryPath()));
        QVERIFY(Autostart::enabled());
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Quotes and dollar signs in the path are escaped, so the entry starts this program and nothing else.
        QVERIFY(entry.readAll().contains(R"(Exec="/opt/quill \\"mint\\"/\\$x/quillmint" --background)"
                                         "\n"));
        login->setChecked(false);
        QVERIFY(!QFile::exists(Autostart::entryPath()));
    }

    // The dark choice repaints at once: a grabbed pixel of the window's background turns dark.
    void themeRepaints()
    {
        open();
        auto *dark = withText<QPushButton>(m_window.get(), u"Koyu"_s);
        QVERIFY(dark);
        const auto brightness = [this] { return m_window->grab().toImage().pixelColor(400, 300).lightnessF(); };
        QVERIFY(brightness() > 0.8);
        dark->click();
        QCOMPARE(ThemeController::current(), AppTheme::dark);
        QTRY_VERIFY(brightness() < 0.3);
        withText<QPushButton>(m_window.get(), u"Açık"_s)->click();
        QTRY_VERIFY(brightness() > 0.8);
    }

    // Where the desktop holds the keys, the settings say what it made of them; where it holds none,
    // they give the command to bind in the desktop's own keyboard settings.
    void desktopShortcut_data()
    {
        QTest::addColumn<Store::ShortcutService>("service");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("command");
        using S = Store::ShortcutService;
        QTest::newRow("held here") << S::held << QString() << true << QString() << false;
        QTest::newRow("desktop chose") << S::held << u"Meta+F7"_s << true << u"Masaüstünün atadığı tuşlar: Meta+F7"_s
                                       << false;
        QTest::newRow("waiting") << S::waiting << QString() << true << u"Masaüstünün onayı bekleniyor."_s << false;
        const QString none = u"Bu masaüstü uygulamalara genel kısayol vermiyor. Masaüstünün klavye ayarlarında bu "
                             u"komuta bir kısayol ata:"_s;
        QTest::newRow("no service") << S::missing << QString() << true << none << true;
        QTest::newRow("no service, no shortcut") << S::missing << QString() << false << none << true;
        QTest::newRow("declined") << S::declined << QString() << true
                                  << u"Masaüstü kısayolu tanımlamadı. Masaüstünün klavye ayarlarında bu komuta bir "
                                     u"kısayol ata:"_s
                                  << true;
        QTest::newRow("declined, no shortcut") << S::declined << QString() << false << QString() << false;
    }

    void desktopShortcut()
    {
        QFETCH(Store::ShortcutService, service);
        QFETCH(QString, assigned);
        QFETCH(bool, chosen);
        QFETCH(QString, line);
        QFETCH(bool, command);
        if (!chosen) {
            Preferences prefs = m_store->prefs();
            prefs.shortcut.reset();
            m_store->setPrefs(prefs);
        }
        open();
        auto *desktop = m_window->findChild<QLabel *>(u"desktopShortcut"_s);
        auto *searchCommand = m_window->findChild<QLabel *>(u"searchCommand"_s);
        QVERIFY(desktop && searchCommand);
        // Told after the window opened, as the desktop's answer comes.
        m_store->setShortcutService(service, assigned);
        QCOMPARE(desktop->isVisible() ? desktop->text() : QString(), line);
        QCOMPARE(searchCommand->isVisible(), command);
        QCOMPARE(searchCommand->text(), u"quillmint 'quillmint://search'"_s);
    }

    void pickersOfferTheirValues()
    {
        open();
        QComboBox *idle = comboHolding(m_window.get(), u"Yalnız uyku ve ekran kilidinde"_s);
        QComboBox *clear = comboHolding(m_window.get(), u"Silme"_s);
        QVERIFY(idle && clear);
        QCOMPARE(values(idle), (QList<qint64> {0, 1, 5, 15, 60}));
        QCOMPARE(values(clear), (QList<qint64> {0, 15, 30, 60, 120}));
        QCOMPARE(clear->currentData().toLongLong(), 30);
        clear->setCurrentIndex(clear->findData(120));
        QCOMPARE(m_store->prefs().clearClipboardAfter, 120);
    }

    // The lock changes only once the owner confirmed it; the idle picker follows.
    void lockNeedsTheOwner_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("refused") << false;
    }
    void lockNeedsTheOwner()
    {
        QFETCH(bool, confirmed);
        QStringList reasons;
        SettingsWindow::Hooks hooks;
        hooks.confirmOwner = [&](const QString &reason, std::function<void(bool)> then) {
            reasons.append(reason);
            then(confirmed);
        };
        open(std::move(hooks));
        auto *lock = withText<QCheckBox>(m_window.get(), u"Oturum parolasıyla kilitle"_s);
        QComboBox *idle = comboHolding(m_window.get(), u"Yalnız uyku ve ekran kilidinde"_s);
        QVERIFY(lock && idle);
        QVERIFY(!idle->isEnabled());
        lock->click();
        QCOMPARE(reasons, QStringList {u"kilidi açmak"_s});
        QCOMPARE(m_store->prefs().lockEnabled, confirmed);
        QCOMPARE(lock->isChecked(), confirmed);
        QCOMPARE(idle->isEnabled(), confirmed);
    }

    void backupFormRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << QString() << true << QString() << false;
        QTest::newRow("seven") << u"1234567"_s << u"1234567"_s << true << u"En az 8 karakter"_s << false;
        QTest::newRow("mismatch") << u"12345678"_s << u"12345679"_s << true << u"Parolalar aynı değil"_s << false;
        QTest::newRow("eight") << u"12345678"_s << u"12345678"_s << true << QString() << true;
        QTest::newRow("no account") << u"12345678"_s << u"12345678"_s << false << QString() << false;
    }
    void backupFormRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(bool, withAccount);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        if (withAccount)
            addAccount();
        open();
        auto [first, second, hintLabel, save] = backupForm();
        first->setText(password);
        second->setText(repeat);
        QCOMPARE(hintLabel->text(), hint);
        QCOMPARE(!hintLabel->isHidden(), !hint.isEmpty());
        QCOMPARE(save->isEnabled(), enabled);
    }

    // Saving asks the owner first: refused keeps the fields; confirmed writes a backup that opens
    // with the password, sets the date of the last backup and empties the fields.
    void backupNeedsTheOwner()
    {
        addAccount();
        bool confirm = false;
        QStringList reasons;
        SettingsWindow::Hooks hooks;
        hooks.confirmOwner = [&](const QString &reason, std::function<void(bool)> then) {
            reasons.append(reason);
            then(confirm);
        };
        open(std::move(hooks));
        auto [first, second, hintLabel, save] = backupForm();
        first->setText(u"correct horse"_s);
        second->setText(u"correct horse"_s);
        save->click();
        QCOMPARE(reasons, QStringList {u"yedek almak"_s});
        QCOMPARE(first->text(), u"correct horse"_s);
        QVERIFY(!m_store->prefs().lastBackup);

        confirm = true;
        const QString target = m_dir->filePath(u"backup.quillmint"_s);
        QTimer::singleShot(0, this, [target] {
            // The save dialog is modal; answer it as the user would.
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            dialog->selectFile(target);
            static_cast<QDialog *>(dialog)->accept();
        });
        save->click();
        QVERIFY(first->text().isEmpty() && second->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_store->prefs().lastBackup.has_value(), 20000);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ImportResult opened = Backup::open(file.readAll(), u"correct horse"_s);
        QVERIFY(opened.ok());
        QCOMPARE(opened.accounts().size(), 1);
        QCOMPARE(opened.accounts().first().account.issuer, u"GitHub"_s);
    }

    // Both ways out carry every key in the clear: the owner is asked first, and a refusal opens and
    // writes nothing. Confirmed, the sheet shows the accounts and the links file reads back, 0600.
    void takingAccountsOutNeedsTheOwner_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("confirmed");
        for (const bool confirmed : {false, true}) {
            const char *format = confirmed ? "%s, confirmed" : "%s, refused";
            QTest::addRow(format, "transfer") << u"transferToPhone"_s << u"hesapları telefona aktarmak"_s << confirmed;
            QTest::addRow(format, "links") << u"exportLinks"_s << u"bağlantıları dışa aktarmak"_s << confirmed;
        }
    }
    void takingAccountsOutNeedsTheOwner()
    {
        QFETCH(QString, button);
        QFETCH(QString, reason);
        QFETCH(bool, confirmed);
        QStringList reasons;
        SettingsWindow::Hooks hooks;
        hooks.confirmOwner = [&](const QString &asked, std::function<void(bool)> then) {
            reasons.append(asked);
            then(confirmed);
        };
        open(std::move(hooks));
        auto *start = m_window->findChild<QPushButton *>(button);
        QVERIFY(start);
        QVERIFY(!start->isEnabled()); // nothing to take out yet
        addAccount();
        QVERIFY(start->isEnabled());

        const bool links = button == u"exportLinks"_s;
        const QString target = m_dir->filePath(u"links.txt"_s);
        if (links && confirmed) {
            QTimer::singleShot(0, this, [target] {
                QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                dialog->selectFile(target);
                static_cast<QDialog *>(dialog)->accept();
            });
        }
        start->click();
        QCOMPARE(reasons, QStringList {reason});

        auto *sheet = m_window->findChild<TransferSheet *>();
        QCOMPARE(sheet != nullptr, !links && confirmed);
        if (sheet) {
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->pageCount(), 1);
            sheet->reject();
        }
        QCOMPARE(QFile::exists(target), links && confirmed);
        if (links && confirmed) {
            QFile file(target);
            struct stat info { };
            QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0600));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const ImportResult read = Importer::parse(QString::fromUtf8(file.readAll()));
            QVERIFY(read.ok());
            QCOMPARE(read.accounts().size(), 1);
            QCOMPARE(read.accounts().first().account.issuer, u"GitHub"_s);
            QCOMPARE(read.accounts().first().secret, QByteArray("12345678901234567890"));
        }
    }

private:
    void open(SettingsWindow::Hooks hooks = {})
    {
        hooks.program = u"/opt/quill \"mint\"/$x/quillmint"_s;
        m_window = std::make_unique<SettingsWindow>(*m_store, std::move(hooks));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void addAccount()
    {
        ParsedAccount parsed;
        parsed.account.issuer = u"GitHub"_s;
        parsed.account.name = u"octo"_s;
        parsed.secret = QByteArray("12345678901234567890");
        QCOMPARE(m_store->add({parsed}), 1);
    }

    std::tuple<QLineEdit *, QLineEdit *, QLabel *, QPushButton *> backupForm()
    {
        QLineEdit *first = nullptr;
        QLineEdit *second = nullptr;
        for (QLineEdit *edit : m_window->findChildren<QLineEdit *>()) {
            if (edit->placeholderText() == u"Parola"_s)
                first = edit;
            else if (edit->placeholderText() == u"Parola (tekrar)"_s)
                second = edit;
        }
        auto *hint = m_window->findChild<QLabel *>(u"backupHint"_s);
        auto *save = m_window->findChild<QPushButton *>(u"saveBackup"_s);
        [&] { QVERIFY(first && second && hint && save); }();
        return {first, second, hint, save};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<SettingsWindow> m_window;
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
