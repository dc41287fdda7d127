// The review of staged accounts over a store backed by the real keyring, with thousands of rows
// where the size matters.

#include "../store/faultysecretstore.h"
#include "core/totp.h"
#include "pixels.h"
#include "store/store.h"
#include "ui/apptheme.h"
#include "ui/ds.h"
#include "ui/pendingmodel.h"
#include "ui/pendingreview.h"

#include <QApplication>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Appearance)

namespace {

const QDateTime start(QDate(2025, 6, 1), QTime(9, 30, 5), Qt::UTC);

ParsedAccount parsed(const QString &issuer, const QString &name, const QByteArray &secret)
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.account.added = start;
    result.secret = secret;
    return result;
}

QByteArray randomKey()
{
    QByteArray key(20, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(key.data()), 5);
    return key;
}

// `count` accounts with keys of their own.
QList<ParsedAccount> fresh(int count, const QString &issuer = u"Site"_s)
{
    QList<ParsedAccount> result;
    for (int i = 0; i < count; ++i)
        result.append(parsed(issuer + u' ' + QString::number(i), u"user%1@example.com"_s.arg(i), randomKey()));
    return result;
}

// An import of what is stored already: the same accounts under new ids.
QList<ParsedAccount> againWithNewIds(QList<ParsedAccount> accounts)
{
    for (ParsedAccount &account : accounts)
        account.account.id = QUuid::createUuid();
    return accounts;
}

QPushButton *button(QWidget *root, const QString &text)
{
    for (QPushButton *candidate : root->findChildren<QPushButton *>()) {
        if (candidate->text() == text && candidate->isVisibleTo(root))
            return candidate;
    }
    return nullptr;
}

QString shownText(const QWidget &root, const QString &text)
{
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->isVisibleTo(&root) && label->text() == text)
            return text;
    }
    return {};
}

// The codes the list's rows ask for, counted, between the view and the review's model.
class CodeReads : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    mutable QList<int> rows;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == PendingModel::CodeRole)
            rows.append(index.row());
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

class TestPendingReview : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    QDateTime m_time;

    std::unique_ptr<Store> open(bool keyringInBackground = false)
    {
        Store::Options options;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        options.clock = [this] { return m_time; };
        options.keyringInBackground = keyringInBackground;
        auto store = std::make_unique<Store>(std::move(options));
        if (!QTest::qWaitFor([&] { return !store->keyringLoading(); }, 20000))
            qWarning("the keyring was not read");
        return store;
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(makeAppStyle()); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_keyring = std::make_unique<FaultySecretStore>();
        m_time = start;
        QApplication::setPalette(DS::palette(Appearance::light));
    }

    void cleanup()
    {
        m_keyring.reset();
        m_dir.reset();
    }

    // Thousands of staged rows, a share of them stored already: one row each in staged order, the
    // counts, and rows that turn fresh when their stored twin goes.
    void rowsMarkWhatIsStored()
    {
        const auto store = open();
        const QList<ParsedAccount> stored = fresh(400, u"Stored"_s);
        QCOMPARE(store->add(stored), 400);
        const QList<ParsedAccount> again = againWithNewIds(stored);
        QList<ParsedAccount> staged = fresh(2600);
        // Stored ones spread through the list; one with a stored name but another key is new.
        for (int i = 0; i < again.size(); ++i)
            staged.insert(i * 7, again.at(i));
        staged.append(parsed(stored.first().account.issuer, stored.first().account.name, randomKey()));
        store->setPending(staged);

        PendingReview review(*store);
        review.resize(420, 520);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        const PendingModel &model = *review.model();
        QCOMPARE(model.rowCount(), staged.size());
        for (int row = 0; row < staged.size(); ++row) {
            const QModelIndex index = model.index(row);
            const bool storedRow = row % 7 == 0 && row / 7 < again.size();
            QCOMPARE(index.data(PendingModel::AccountRole).value<Account>().id, staged.at(row).account.id);
            QCOMPARE(index.data(PendingModel::ExistsRole).toBool(), storedRow);
            QCOMPARE(index.data(PendingModel::CodeRole).toString().isEmpty(), storedRow);
        }
        QCOMPARE(shownText(review, u"3001 hesap bulundu"_s), u"3001 hesap bulundu"_s);
        QCOMPARE(review.confirmButton()->text(), u"2601 hesabı ekle"_s);
        // The rows are painted, not built: the review is made of as many widgets as with one row.
        const qsizetype widgets = review.findChildren<QWidget *>().size();
        store->setPending({staged.first()});
        QCOMPARE(review.findChildren<QWidget *>().size(), widgets);
        store->setPending(staged);

        // Removing a stored account makes its staged twin fresh again.
        store->remove(stored.at(3).account);
        QVERIFY(!model.index(3 * 7).data(PendingModel::ExistsRole).toBool());
        QVERIFY(!model.index(3 * 7).data(PendingModel::CodeRole).toString().isEmpty());
        QCOMPARE(review.confirmButton()->text(), u"2602 hesabı ekle"_s);
    }

    // The codes follow the store's clock; a tick asks only the rows on screen for their codes.
    void codesFollowTheClock()
    {
        const auto store = open();
        const QList<ParsedAccount> staged = fresh(3000);
        store->setPending(staged);
        PendingReview review(*store);
        CodeReads reads;
        reads.setSourceModel(review.model());
        review.listView()->setModel(&reads);
        review.resize(420, 520);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        review.listView()->verticalScrollBar()->setValue(review.listView()->verticalScrollBar()->maximum() / 2);

        const auto codeAt = [&](int row, const QDateTime &at) {
            return TOTP::grouped(TOTP::code(staged.at(row).secret, staged.at(row).account, at));
        };
        const int middle = review.listView()->indexAt(review.listView()->viewport()->rect().center()).row();
        QVERIFY(middle > 1000);
        QCOMPARE(review.model()->index(middle).data(PendingModel::CodeRole).toString(), codeAt(middle, start));

        QTest::qWait(50); // the scroll's repaint
        reads.rows.clear();
        m_time = start.addSecs(30);
        store->tick();
        QTRY_VERIFY(!reads.rows.isEmpty()); // the visible rows repaint with the new code
        QVERIFY2(reads.rows.size() < 100, qPrintable(QString::number(reads.rows.size())));
        QVERIFY(reads.rows.contains(middle));
        QCOMPARE(review.model()->index(middle).data(PendingModel::CodeRole).toString(), codeAt(middle, m_time));
        QVERIFY(codeAt(middle, m_time) != codeAt(middle, start));
    }

    // Confirming stores exactly the staged accounts that are new, twins included, in staged order,
    // with one write of the keys, in place and in the background.
    void confirmStoresTheNewOnes_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("in place") << false;
        QTest::newRow("background") << true;
    }

    void confirmStoresTheNewOnes()
    {
        QFETCH(bool, background);
        const auto store = open(background);
        const QList<ParsedAccount> stored = fresh(300, u"Stored"_s);
        QCOMPARE(store->add(stored), 300);
        QVERIFY(QTest::qWaitFor([&] { return !store->busy(); }, 30000));
        const int writesBefore = m_keyring->writes.value(u"secrets"_s);

        QList<ParsedAccount> staged = againWithNewIds(stored) + fresh(2000);
        // A spelling that is canonically the same still counts as stored.
        ParsedAccount decomposed = stored.at(1);
        decomposed.account.id = QUuid::createUuid();
        decomposed.account.issuer = u"Cafe\u0301"_s;
        const ParsedAccount composed = parsed(u"Caf\u00e9"_s, u"me"_s, decomposed.secret);
        QCOMPARE(store->add({composed}), 1);
        QVERIFY(QTest::qWaitFor([&] { return !store->busy(); }, 30000));
        decomposed.account.name = u"me"_s;
        staged.insert(700, decomposed);
        // Two equal new entries are both added.
        const ParsedAccount twin = parsed(u"Twin"_s, u"x"_s, randomKey());
        staged.insert(1000, twin);
        staged.append(twin);
        store->setPending(staged);

        PendingReview review(*store);
        review.show();
        QCOMPARE(review.confirmButton()->text(), u"2002 hesabı ekle"_s);
        QTest::mouseClick(review.confirmButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return store->pending().isEmpty() && !store->busy(); }, 60000));

        QCOMPARE(store->toast(), u"2002 hesap eklendi."_s);
        QCOMPARE(m_keyring->writes.value(u"secrets"_s), writesBefore + 2);
        QList<QUuid> expected;
        for (const ParsedAccount &account : stored)
            expected.append(account.account.id);
        expected.append(composed.account.id);
        for (const ParsedAccount &account : std::as_const(staged)) {
            if (!account.account.issuer.startsWith(u"Stored"_s) && account.account.id != decomposed.account.id)
                expected.append(account.account.id);
        }
        QList<QUuid> ids;
        for (const Account &account : store->accounts())
            ids.append(account.id);
        QCOMPARE(ids, expected);
        // The twins share one id, as a staged list repeats an entry; both rows are there.
        QCOMPARE(ids.count(twin.account.id), 2);
        // Read back by a new start: every key is in the keyring.
        const auto reopened = open();
        QCOMPARE(reopened->accounts().size(), expected.size());
        for (const ParsedAccount &account : std::as_const(staged)) {
            if (!account.account.issuer.startsWith(u"Stored"_s) && account.account.id != decomposed.account.id)
                QCOMPARE(reopened->secrets().value(account.account.id), account.secret);
        }
    }

    // An import that left entries out says so above the rows, until something else is staged.
    void leftOutEntriesAreTold()
    {
        const auto store = open();
        const QList<ParsedAccount> staged = fresh(2);
        store->setPending(staged, ImportSkips {2, 1, 0, 1});
        PendingReview review(*store);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        const QString line = u"4 hesap alınmadı: 2 sayaç tabanlı (HOTP), 1 Steam, 1 bozuk."_s;
        QCOMPARE(shownText(review, line), line);

        store->setPending(staged);
        QCOMPARE(shownText(review, line), QString());
        store->setPending(staged, ImportSkips {0, 0, 1, 0});
        QCOMPARE(shownText(review, u"1 hesap alınmadı: 1 desteklenmeyen türde."_s),
            u"1 hesap alınmadı: 1 desteklenmeyen türde."_s);
        // Confirming empties the staged list and what was said about it.
        review.confirmButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return store->pending().isEmpty(); }, 10000));
        QVERIFY(!store->pendingSkips().any());
    }

    void cancelStoresNothing()
    {
        const auto store = open(true);
        store->setPending(fresh(2000));
        PendingReview review(*store);
        review.show();
        QTest::mouseClick(button(&review, u"Vazgeç"_s), Qt::LeftButton);
        QVERIFY(store->pending().isEmpty());
        QCOMPARE(review.model()->rowCount(), 0);
        QCOMPARE(review.confirmButton()->text(), u"0 hesabı ekle"_s);
        QVERIFY(!store->busy());
        QVERIFY(store->accounts().isEmpty());
        QCOMPARE(m_keyring->writes.value(u"secrets"_s), 0);
        QVERIFY(!QFile::exists(store->accountsPath()));
    }

    // The confirm button is drawn in the brand colour while it can add anything, and plain when
    // every staged account is stored already, in light and dark.
    void confirmInTheBrandColour_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }

    void confirmInTheBrandColour()
    {
        QFETCH(Appearance, appearance);
        const auto store = open();
        const QList<ParsedAccount> stored = fresh(2);
        QCOMPARE(store->add(stored), 2);
        store->setPending(fresh(3));
        PendingReview review(*store);
        review.resize(420, 360);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        // Switched while shown, as the desktop's preference changes.
        QApplication::setPalette(DS::palette(appearance));
        QTest::qWait(20);
        const QColor brand = Brand::of(appearance).primary;
        // Fusion shades the button's colour from top to bottom; beside the label, inside the bevel,
        // it stays within a step of the colour given.
        const auto middleOf
            = [](QPushButton *button) { return Pixels::at(Pixels::grab(*button), QPointF(6, button->height() / 2.0)); };
        const auto branded = [&](QPushButton *button) { return Pixels::distance(middleOf(button), brand) <= 64; };
        if (qEnvironmentVariableIsSet("QUILLMINT_SCREENSHOTS")) {
            store->setPending(fresh(3) + againWithNewIds(stored));
            QTest::qWait(20);
            Pixels::grab(review).save(qEnvironmentVariable("QUILLMINT_SCREENSHOTS") + u"/review-"_s
                + (appearance == Appearance::dark ? u"dark"_s : u"light"_s) + u".png"_s);
        }
        QPushButton *confirm = review.confirmButton();
        QVERIFY(confirm->isEnabled());
        QVERIFY2(branded(confirm), qPrintable(Pixels::describe(middleOf(confirm))));
        QPushButton *cancel = button(&review, u"Vazgeç"_s);
        QVERIFY2(!branded(cancel), qPrintable(Pixels::describe(middleOf(cancel))));

        store->setPending(againWithNewIds(stored));
        QCOMPARE(confirm->text(), u"0 hesabı ekle"_s);
        QVERIFY(!confirm->isEnabled());
        QVERIFY2(!branded(confirm), qPrintable(Pixels::describe(middleOf(confirm))));
    }
};

QTEST_MAIN(TestPendingReview)
#include "tst_pendingreview.moc"
