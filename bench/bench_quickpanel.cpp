// The quick panel with 1,000 accounts: the work of one keystroke (the result list, sorted and
// filtered afresh, and the list view's filter), against a plain case-insensitive contains loop over
// the same labels; and the time from show() until the panel has been painted. Run inside
// scripts/session, which provides the keyring and the X server.
#include "store/store.h"
#include "system/linux/libsecretstore.h"
#include "system/quickpanelmodel.h"
#include "ui/quickpanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUuid>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int accountCount = 1000;

// Queries as they grow key by key; each iteration types one of them.
const QStringList &keystrokes()
{
    static const QStringList queries {u"i"_s, u"is"_s, u"iss"_s, u"issu"_s, u"issue"_s, u"issuer"_s, u"issuer "_s,
        u"issuer 4"_s, u"issuer 42"_s, u"u"_s, u"us"_s, u"use"_s, u"user"_s, u"user7"_s, u"user77"_s};
    return queries;
}

/// One store with 1,000 accounts in the real keyring for the whole run, and the panel over it.
struct Fixture {
    QTemporaryDir dir;
    LibSecretStore keyring {u"com.ferrowick.quillmint.bench-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::unique_ptr<Store> store;

    Fixture()
    {
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        store = std::make_unique<Store>(std::move(options));
        QList<ParsedAccount> accounts;
        for (int i = 0; i < accountCount; ++i) {
            ParsedAccount parsed;
            // Every tenth account has only a name, as accounts without an issuer do.
            parsed.account.issuer = i % 10 == 0 ? QString() : u"Issuer %1"_s.arg(i % 97);
            parsed.account.name = u"user%1@example.com"_s.arg(i);
            parsed.secret = QUuid::createUuid().toRfc4122() + QByteArray(4, 'k');
            accounts.append(parsed);
        }
        store->add(accounts);
        QuickPanel::setStore(store.get());
    }
    ~Fixture() { QuickPanel::setStore(nullptr); }
};

// Made in main(), so that the panel goes before the application object does.
Fixture *current = nullptr;

Fixture &fixture()
{
    return *current;
}

bool ready(benchmark::State &state)
{
    if (fixture().store->accounts().size() == accountCount)
        return true;
    state.SkipWithError("the keyring refused the accounts");
    return false;
}

// Baseline: the least a filter can do, a case-insensitive contains over labels already in order.
void plainContains(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QList<Account> sorted = fixture().store->sorted();
    qsizetype next = 0;
    for (auto _ : state) {
        const QString &query = keystrokes().at(next++ % keystrokes().size());
        QList<Account> kept;
        for (const Account &account : sorted) {
            if (account.label().contains(query, Qt::CaseInsensitive))
                kept.append(account);
        }
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(plainContains)->Unit(benchmark::kMicrosecond);

// Its share of the work below: the store's display order alone.
void displayOrder(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().store->sorted());
}
BENCHMARK(displayOrder)->Unit(benchmark::kMicrosecond);

// What the key table computes on every key: the store's display order, the filter and, with a
// browser in front (argument 1), the site's accounts first.
void resultsPerKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    QuickPanelModel &model = QuickPanel::model();
    model.setHost(state.range(0) ? std::optional(u"issuer-42.example.com"_s) : std::nullopt);
    qsizetype next = 0;
    for (auto _ : state) {
        model.setQuery(keystrokes().at(next++ % keystrokes().size()));
        benchmark::DoNotOptimize(QuickPanel::results());
    }
    model.setHost(std::nullopt);
}
BENCHMARK(resultsPerKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One character typed into the open panel: the search field, the list's filter and its repaint
// request, and the result list the key table reads.
void typingIntoThePanel(benchmark::State &state)
{
    if (!ready(state))
        return;
    QuickPanel::show();
    auto *search = QuickPanel::window()->findChild<QLineEdit *>(u"quickPanelSearch"_s);
    QElapsedTimer waited;
    waited.start();
    while (!QuickPanel::window()->windowHandle()->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!search || !QuickPanel::window()->windowHandle()->isExposed()) {
        state.SkipWithError("the panel did not open");
        return;
    }
    qsizetype next = 0;
    for (auto _ : state) {
        search->setText(keystrokes().at(next++ % keystrokes().size()));
        benchmark::DoNotOptimize(QuickPanel::results());
    }
    QuickPanel::close();
}
BENCHMARK(typingIntoThePanel)->Unit(benchmark::kMicrosecond);

/// Notes the first paint of the panel after it was shown.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// From show() until the panel's window has been painted with its rows.
void showUntilPainted(benchmark::State &state)
{
    if (!ready(state))
        return;
    QuickPanel::show(); // the first opening builds the window; what is timed is every later one
    QuickPanel::close();
    PaintWatch watch;
    QuickPanel::window()->installEventFilter(&watch);
    for (auto _ : state) {
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        QuickPanel::show();
        while (!watch.painted && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the panel was not painted");
            break;
        }
        QuickPanel::close();
        QCoreApplication::processEvents();
    }
    QuickPanel::window()->removeEventFilter(&watch);
}
BENCHMARK(showUntilPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture made;
    current = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
