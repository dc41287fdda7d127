#include "store/store.h"
#include "ui/aboutview.h"
#include "update/appinfo.h"
#include "update/feedback.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

ParsedAccount parsed(const QString &issuer)
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = u"me@example.com"_s;
    result.account.added = QDateTime(QDate(2025, 6, 1), QTime(9, 30), Qt::UTC);
    result.secret = issuer.toUtf8().leftJustified(20, 'k');
    return result;
}

/// A store in memory (demo mode: no files, no keyring) with `count` accounts.
std::unique_ptr<Store> storeWith(int count)
{
    Store::Options options;
    options.demo = true;
    options.demoSetUp = [count](Store &store) {
        for (int i = 0; i < count; ++i)
            store.add({parsed(u"Site %1"_s.arg(i))});
    };
    return std::make_unique<Store>(std::move(options));
}

QStringList texts(const QWidget &root, const QString &name)
{
    QStringList result;
    for (const QLabel *label : root.findChildren<QLabel *>(name))
        result.append(label->text());
    return result;
}

/// Receives the https addresses QDesktopServices would have handed to the browser, while it lives.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() { QDesktopServices::setUrlHandler(u"https"_s, this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(u"https"_s); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TestAboutView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts();
    void accountCount();
    void closeKeys_data();
    void closeKeys();
    void embedded();
    void feedback();
};

void TestAboutView::texts()
{
    const auto store = storeWith(0);
    AboutView view(*store, true);
    QCOMPARE(view.windowTitle(), u"Quillmint hakkında"_s);
    QCOMPARE(::texts(view, u"tagline"_s), QStringList({u"Masaüstü için iki adımlı doğrulama"_s}));
    QCOMPARE(::texts(view, u"version"_s),
        QStringList({u"Sürüm %1 (%2) · Linux"_s.arg(AppInfo::version(), AppInfo::build())}));
    QCOMPARE(::texts(view, u"featureTitle"_s),
        QStringList({u"Sistem tepsisi"_s, u"Kısayol"_s, u"QR tarama"_s, u"Kilit"_s, u"İçe aktar"_s}));
    QCOMPARE(::texts(view, u"featureDetail"_s),
        QStringList({u"Bütün kodlar tek tıkla, kalan süreyle"_s,
            u"Arama paneli: kodu kopyala ya da öndeki uygulamaya yaz"_s,
            u"Ekrandaki QR kodu telefona gerek kalmadan ekle"_s, u"Uygulama kilitli açılır, kodlar parolayla görünür"_s,
            u"Google Authenticator, 2FAS, Aegis, otpauth bağlantıları"_s}));
    QCOMPARE(::texts(view, u"privacy"_s),
        QStringList({u"2FA anahtarların yalnız bu bilgisayarın anahtarlığında durur ve hiçbir yere gönderilmez. "
                     "Hesap yok, veri toplamayız. Uygulama internete yalnız yeni sürüm var mı diye bakmak için "
                     "bağlanır."_s}));

    // Its own window is 560 wide and exactly as tall as its content.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.width(), 560);
    QCOMPARE(view.minimumSize(), view.maximumSize());
    QVERIFY(view.height() >= view.layout()->totalMinimumSize().height());
    for (const QLabel *label : view.findChildren<QLabel *>(u"privacy"_s))
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

void TestAboutView::accountCount()
{
    const auto store = storeWith(2);
    AboutView view(*store, true);
    const auto count = [&view] { return ::texts(view, u"accountCount"_s).value(0); };
    QCOMPARE(count(), u"Hesap: 2"_s);
    store->add({parsed(u"Later"_s)});
    QCOMPARE(count(), u"Hesap: 3"_s);
    store->remove(store->accounts().first());
    store->remove(store->accounts().first());
    store->remove(store->accounts().first());
    QCOMPARE(count(), u"Hesap: 0"_s);
}

void TestAboutView::closeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnFeedback");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << false;
    QTest::newRow("Return with the focus on another button") << int(Qt::Key_Return) << true;
}

void TestAboutView::closeKeys()
{
    QFETCH(int, key);
    QFETCH(bool, focusOnFeedback);

    const auto store = storeWith(1);
    AboutView view(*store, true);
    view.setFeedbackUrl(QUrl(u"https://quillmint.example/feedback/quillmint"_s));
    Browser browser;
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto *feedback = view.findChild<QPushButton *>(u"feedback"_s);
    if (focusOnFeedback)
        feedback->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, Qt::Key(key));
    QTRY_VERIFY(!view.isVisible());
    QVERIFY(browser.opened.isEmpty());
}

void TestAboutView::embedded()
{
    // Inside the settings: no close button, no fixed width, and Escape leaves the window alone.
    const auto store = storeWith(1);
    QWidget window;
    auto *view = new AboutView(*store, false, &window);
    window.resize(700, 600);
    view->resize(700, 600);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(view->findChild<QPushButton *>(u"close"_s), nullptr);
    QCOMPARE(view->width(), 700);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(50);
    QVERIFY(window.isVisible());
}

void TestAboutView::feedback()
{
    const auto store = storeWith(0);
    AboutView view(*store, true);
    auto *button = view.findChild<QPushButton *>(u"feedback"_s);
    QCOMPARE(button->text(), u"Geri bildirim gönder"_s);
    QCOMPARE(view.feedbackUrl(), Feedback::url());
    QCOMPARE(button->isEnabled(), !Feedback::url().isEmpty());

    const QUrl page(u"https://quillmint.example/feedback/quillmint?v=1.0&os=6.1.0&lang=tr"_s);
    view.setFeedbackUrl(page);
    QVERIFY(button->isEnabled());
    Browser browser;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(browser.opened, QList<QUrl>({page}));
    // Without a web site there is nowhere to send feedback.
    view.setFeedbackUrl(QUrl());
    QVERIFY(!button->isEnabled());
}

QTEST_MAIN(TestAboutView)
#include "tst_aboutview.moc"
