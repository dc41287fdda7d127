// The transfer sheet read as a phone would read it: its codes grabbed from the X server's screen and
// decoded by this program's own QR scanner, page by page.
#include "../system/fakeauthenticator.h"
#include "import/importer.h"
#include "import/qrscanner.h"
#include "system/applock.h"
#include "ui/ds.h"
#include "ui/transfersheet.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ParsedAccount account(const QString &issuer, const QString &name, QByteArray secret,
    OTPAlgorithm algorithm = OTPAlgorithm::sha1, qint64 digits = 6, qint64 period = 30)
{
    ParsedAccount parsed;
    parsed.account.issuer = issuer;
    parsed.account.name = name;
    parsed.account.algorithm = algorithm;
    parsed.account.digits = digits;
    parsed.account.period = period;
    parsed.secret = std::move(secret);
    return parsed;
}

QStringList described(const QList<ParsedAccount> &accounts)
{
    QStringList out;
    for (const ParsedAccount &parsed : accounts) {
        const Account &a = parsed.account;
        out << a.issuer + u'|' + a.name + u'|' + rawValue(a.algorithm) + u'|' + QString::number(a.digits) + u'|'
                + QString::fromLatin1(parsed.secret.toHex());
    }
    return out;
}

/// What the screen shows of a window, as another program would capture it.
QImage onScreen(QWidget &window)
{
    QScreen *screen = window.screen();
    return screen->grabWindow(0).toImage().copy(window.frameGeometry().translated(-screen->geometry().topLeft()));
}

} // namespace

class TestTransferSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QApplication::setPalette(DS::palette(Appearance::light)); }

    // Every carried account comes back exactly once from the codes on screen, in order; the arrows and
    // the buttons page; the accounts the format cannot carry are counted in the note.
    void everyAccountReadsBackFromTheScreen_data()
    {
        QTest::addColumn<QList<ParsedAccount>>("accounts");
        QTest::addColumn<qsizetype>("leftOut");
        QTest::addColumn<bool>("dark");

        QList<ParsedAccount> many;
        for (int i = 0; i < 23; ++i) {
            QByteArray secret(i % 3 == 0 ? 32 : 20, char('a' + i));
            secret[0] = char(i);
            many.append(account(i % 4 == 0 ? u"Şirket %1 – uzun bir sağlayıcı adı"_s.arg(i) : u"Site %1"_s.arg(i),
                u"kullanıcı%1@örnek.com.tr"_s.arg(i), secret, allOTPAlgorithms[i % 3], i % 5 == 0 ? 8 : 6));
        }
        many.insert(5, account(u"Sixty"_s, u"a"_s, "k1", OTPAlgorithm::sha1, 6, 60));
        many.append(account(u"Seven"_s, u"b"_s, "k2", OTPAlgorithm::sha1, 7));
        QTest::newRow("many accounts over several codes") << many << qsizetype(2) << false;
        QTest::newRow("dark theme") << many.mid(0, 12) << qsizetype(1) << true;
        QTest::newRow("one account") << QList<ParsedAccount> {account(u"GitHub"_s, u"octo"_s, "12345678901234567890")}
                                     << qsizetype(0) << false;
    }
    void everyAccountReadsBackFromTheScreen()
    {
        QFETCH(QList<ParsedAccount>, accounts);
        QFETCH(qsizetype, leftOut);
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(DS::palette(Appearance::dark));
        QList<ParsedAccount> carriable;
        for (const ParsedAccount &parsed : accounts)
            if (Importer::migrationCarries(parsed.account))
                carriable.append(parsed);

        TransferSheet sheet(accounts);
        sheet.move(0, 0);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        auto *page = sheet.findChild<QLabel *>(u"transferPage"_s);
        auto *previous = sheet.findChild<QPushButton *>(u"transferPrevious"_s);
        auto *next = sheet.findChild<QPushButton *>(u"transferNext"_s);
        auto *code = sheet.findChild<QLabel *>(u"transferCode"_s);
        QVERIFY(page && previous && next && code);
        auto *note = sheet.findChild<QLabel *>(u"transferLeftOut"_s);
        QCOMPARE(note != nullptr, leftOut > 0);
        if (note)
            QVERIFY2(
                note->text().startsWith(u"%1 hesap bu yolla aktarılamaz"_s.arg(leftOut)), qPrintable(note->text()));

        const qsizetype pages = sheet.pageCount();
        QVERIFY(
            pages >= (carriable.size() + Importer::migrationAccountsPerCode - 1) / Importer::migrationAccountsPerCode);
        QList<ParsedAccount> read;
        QString last;
        for (qsizetype index = 0; index < pages; ++index) {
            QCOMPARE(page->text(), u"%1 / %2"_s.arg(index + 1).arg(pages));
            QCOMPARE(previous->isEnabled(), index > 0);
            QCOMPARE(next->isEnabled(), index + 1 < pages);
            QImage shot;
            QStringList payloads;
            // The server may show the new page a moment after the label changed.
            QTRY_VERIFY_WITH_TIMEOUT(
                (payloads = QRScanner::read(shot = onScreen(sheet))).size() == 1 && payloads.first() != last, 10000);
            last = payloads.first();
            if (const QByteArray dir = qgetenv("QUILLMINT_SCREENSHOTS"); !dir.isEmpty())
                shot.save(
                    QDir(QString::fromLocal8Bit(dir))
                        .filePath(
                            u"transfer-%1-%2.png"_s.arg(QString::fromLatin1(QTest::currentDataTag())).arg(index + 1)));
            read += Importer::migration(payloads.first());
            QTest::keyClick(&sheet, Qt::Key_Right);
        }
        QCOMPARE(described(read), described(carriable));

        // At the end the arrow stays; back by key and by button.
        QCOMPARE(sheet.page(), pages - 1);
        if (pages > 1) {
            QTest::keyClick(&sheet, Qt::Key_Left);
            QCOMPARE(sheet.page(), pages - 2);
            next->click();
            QCOMPARE(sheet.page(), pages - 1);
        }
        QVERIFY(previous->isVisible() == (pages > 1));

        // Closing drops the codes.
        sheet.reject();
        QCOMPARE(sheet.pageCount(), 0);
        QVERIFY(code->pixmap().isNull());
    }

    // Keys in the clear leave the screen when the application locks, whichever window opened the sheet.
    void lockingClosesTheSheet()
    {
        FakeAuthenticator prompt;
        AppLock lock(prompt);
        QCOMPARE(AppLock::shared(), &lock);
        lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        TransferSheet sheet({account(u"GitHub"_s, u"octo"_s, "12345678901234567890")});
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.pageCount(), 1);
        lock.lock();
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.pageCount(), 0);
        QVERIFY(sheet.findChild<QLabel *>(u"transferCode"_s)->pixmap().isNull());
    }

    void nothingToCarry()
    {
        TransferSheet sheet({account(u"Sixty"_s, u"a"_s, "k1", OTPAlgorithm::sha1, 6, 60)});
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.pageCount(), 0);
        QCOMPARE(sheet.findChild<QLabel *>(u"transferCode"_s)->text(), u"Aktarılabilecek hesap yok."_s);
        QVERIFY(QRScanner::read(onScreen(sheet)).isEmpty());
    }
};

QTEST_MAIN(TestTransferSheet)
#include "tst_transfersheet.moc"
