// The review of staged accounts in the main window, over the real keyring and X server as the
// application runs them (keyring work in the background): staging 20,000 pasted links until the
// window has painted them, a tick of the clock while they are on screen, and confirming 10,000 of
// them. Each runs with the review as it is (argument 1, a list view over the staged list) and with
// the review it replaced (argument 0, one row of widgets per account, kept below as the baseline),
// and is set against floors of the same run: the importer alone, the tick over one staged account,
// and one keyring write of the whole secrets item. Confirming also reports the longest time the UI
// thread gave no turn to a 5 ms timer. Run inside scripts/session.
#include "core/text.h"
#include "core/totp.h"
#include "core/vault.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/linux/libsecretstore.h"
#include "ui/ds.h"
#include "ui/mainwindow.h"
#include "ui/monogram.h"
#include "ui/pendingreview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int stagedCount = 20000;
constexpr int confirmedCount = 10000;

QString uniqueService()
{
    return u"com.ferrowick.quillmint.bench-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Pasted text of `count` links, one a line, as an export of another application gives them.
QString linksText(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        Account account;
        account.issuer = u"Issuer %1"_s.arg(i % 97);
        account.name = u"user%1@example.com"_s.arg(i);
        QByteArray secret(20, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(secret.data()), 5);
        lines.append(Importer::link(account, secret, {}));
    }
    return lines.join(u'\n');
}

const QString &links()
{
    static const QString text = linksText(stagedCount);
    return text;
}

// The review as it was: a widget for every staged row, each checked against every stored account,
// built again whenever the staged list, the stored accounts or their keys change, and every code
// label set again on each tick.
class WidgetRows : public QWidget {
public:
    explicit WidgetRows(Store &store)
        : m_store(store)
    {
        auto *layout = new QVBoxLayout(this);
        m_headline = new QLabel(this);
        layout->addWidget(m_headline);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        auto *list = new QWidget(scroll);
        m_rows = new QVBoxLayout(list);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(0);
        scroll->setWidget(list);
        layout->addWidget(scroll, 1);
        m_confirm = new QPushButton(this);
        layout->addWidget(m_confirm);
        for (const auto signal :
            {&Store::pendingChanged, &Store::accountsChanged, &Store::secretsChanged, &Store::busyChanged})
            connect(&store, signal, this, &WidgetRows::rebuild);
        connect(&store, &Store::nowChanged, this, &WidgetRows::refreshCodes);
        rebuild();
    }

private:
    bool exists(const ParsedAccount &parsed) const
    {
        for (const Account &account : m_store.accounts()) {
            const auto key = m_store.secrets().constFind(account.id);
            if (key == m_store.secrets().constEnd() || *key != parsed.secret)
                continue;
            if (Text::canonicallyEqual(account.issuer, parsed.account.issuer)
                && Text::canonicallyEqual(account.name, parsed.account.name))
                return true;
        }
        return false;
    }

    void rebuild()
    {
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        m_trailing.clear();
        qsizetype fresh = 0;
        for (const ParsedAccount &parsed : m_store.pending()) {
            auto *row = new QWidget;
            row->setFixedHeight(DS::compactRow.height);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(DS::rowSpacing);
            auto *monogram = new Monogram(DS::compactRow.monogram, row);
            monogram->setAccount(parsed.account);
            line->addWidget(monogram);
            auto *names = new QVBoxLayout;
            auto *title = new QLabel(parsed.account.label(), row);
            title->setFont(DS::font(DS::Text::body, QFont::Medium));
            names->addWidget(title);
            auto *name = new QLabel(parsed.account.name, row);
            name->setFont(DS::font(DS::Text::caption));
            name->setWordWrap(true);
            names->addWidget(name);
            line->addLayout(names, 1);
            const bool stored = exists(parsed);
            auto *trailing = new QLabel(stored ? u"Zaten ekli"_s : QString(), row);
            trailing->setFont(stored ? DS::font(DS::Text::caption) : DS::monospaceFont(DS::compactRow.codePixelSize));
            fresh += !stored;
            line->addWidget(trailing);
            m_rows->addWidget(row);
            m_trailing.append(stored ? nullptr : trailing);
        }
        m_rows->addStretch();
        m_headline->setText(QString::number(m_store.pending().size()));
        m_confirm->setText(QString::number(fresh));
        refreshCodes();
    }

    void refreshCodes()
    {
        const QList<ParsedAccount> &pending = m_store.pending();
        for (qsizetype i = 0; i < m_trailing.size() && i < pending.size(); ++i) {
            if (m_trailing[i])
                m_trailing[i]->setText(TOTP::grouped(TOTP::code(pending[i].secret, pending[i].account, m_store.now())));
        }
    }

    Store &m_store;
    QLabel *m_headline;
    QVBoxLayout *m_rows;
    QPushButton *m_confirm;
    QList<QLabel *> m_trailing;
};

/// A store as the application opens it, over its own keyring item, and the main window over it.
struct Window {
    QTemporaryDir dir;
    LibSecretStore keyring {uniqueService()};
    std::unique_ptr<Store> store;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WidgetRows> widgetRows;
    // The store's clock; a tick that moves it on by a period changes every code.
    QDateTime time = QDateTime::currentDateTimeUtc();

    // `widgetRows`: the review it replaced is shown beside the window's, as it was then.
    explicit Window(bool withWidgetRows)
    {
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        options.keyringInBackground = true;
        options.clock = [this] { return time; };
        store = std::make_unique<Store>(std::move(options));
        window = std::make_unique<MainWindow>(*store);
        window->show();
        if (withWidgetRows) {
            widgetRows = std::make_unique<WidgetRows>(*store);
            widgetRows->resize(window->size());
            widgetRows->show();
        }
        waitFor([this] { return !store->keyringLoading() && window->windowHandle()->isExposed(); });
    }
    ~Window()
    {
        widgetRows.reset();
        window.reset();
        store.reset();
    }

    template <typename Condition> static bool waitFor(Condition done, int limitMs = 600000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // Lays out and paints the window now, as the next frame would.
    void paint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->repaint();
        if (widgetRows)
            widgetRows->repaint();
    }
};

// Baseline: the importer over the 20,000 links, which staging cannot do without.
void parseLinks(benchmark::State &state)
{
    for (auto _ : state) {
        const ImportResult result = Importer::parse(links());
        if (!result.ok() || result.accounts().size() != stagedCount) {
            state.SkipWithError("the links did not parse");
            return;
        }
    }
}
BENCHMARK(parseLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

// The paste action ("Oku") over 20,000 links until the window has painted the review.
void stageAndPaint(benchmark::State &state)
{
    Window window(state.range(0) == 0);
    for (auto _ : state) {
        const ImportResult result = Importer::parse(links());
        window.store->setPending(result.accounts());
        window.paint();
        state.PauseTiming();
        if (window.window->pane() != MainWindow::Pane::review) {
            state.SkipWithError("the review did not show");
            return;
        }
        window.store->setPending({});
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(stageAndPaint)->ArgName("modelView")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// A tick of the clock into the next period with `range(1)` accounts on review: every code is new,
// as every 30 seconds; the new codes and the repaint.
void tickWhileReviewing(benchmark::State &state)
{
    Window window(state.range(0) == 0);
    const ImportResult result = Importer::parse(links());
    window.store->setPending(result.accounts().first(state.range(1)));
    window.paint();
    for (auto _ : state) {
        window.time = window.time.addSecs(30);
        window.store->tick();
        window.paint();
    }
}
BENCHMARK(tickWhileReviewing)
    ->ArgNames({"modelView", "staged"})
    ->Args({1, 1})
    ->Args({0, stagedCount})
    ->Args({1, stagedCount})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// Baseline: one write of the secrets item with 10,000 keys, the least confirming must do.
void keyringWrite(benchmark::State &state)
{
    LibSecretStore keyring(uniqueService());
    QHash<QUuid, QByteArray> secrets;
    for (const ParsedAccount &parsed : Importer::parse(links()).accounts().first(confirmedCount))
        secrets.insert(parsed.account.id, parsed.secret);
    Vault vault(keyring);
    for (auto _ : state) {
        if (!vault.save(secrets)) {
            state.SkipWithError("the keyring refused the keys");
            return;
        }
    }
}
BENCHMARK(keyringWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// "10000 hesabı ekle" clicked until the window shows the stored accounts, with 1,000 accounts stored
// before and 1,000 of the staged ones equal to stored ones. The counter `stallMs` is the longest
// stretch the UI thread gave no turn to a 5 ms timer.
void confirm(benchmark::State &state)
{
    const QList<ParsedAccount> staged = Importer::parse(links()).accounts();
    for (auto _ : state) {
        state.PauseTiming();
        Window window(state.range(0) == 0);
        QList<ParsedAccount> stored = staged.mid(confirmedCount, 1000);
        window.store->add(stored);
        if (!Window::waitFor([&] { return window.store->accounts().size() == 1000; })) {
            state.SkipWithError("the keyring refused the accounts");
            return;
        }
        for (ParsedAccount &parsed : stored)
            parsed.account.id = QUuid::createUuid(); // an import gives every account a new id
        window.store->setPending(staged.first(confirmedCount - 1000) + stored);
        window.paint();
        QPushButton *button = window.window->review()->confirmButton();
        if (!button->isEnabled()) {
            state.SkipWithError("nothing to confirm");
            return;
        }
        qint64 stall = 0;
        QElapsedTimer sinceTurn;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] { stall = std::max(stall, sinceTurn.restart()); });
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        sinceTurn.start();
        probe.start();
        button->click();
        const bool done
            = Window::waitFor([&] { return window.window->pane() == MainWindow::Pane::list && !window.store->busy(); });
        window.paint();
        stall = std::max(stall, sinceTurn.elapsed());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);

        state.PauseTiming();
        probe.stop();
        state.counters[u"stallMs"_s.toStdString()] = double(stall);
        if (!done || window.store->accounts().size() != confirmedCount) {
            state.SkipWithError("the accounts were not stored");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(confirm)->ArgName("modelView")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
