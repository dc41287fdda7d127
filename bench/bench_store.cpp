// Store start-up and adding with 1,000 accounts against the real keyring. Run inside
// scripts/session, which provides an unlocked gnome-keyring.
#include "store/store.h"
#include "system/linux/libsecretstore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int accountCount = 1000;

QString uniqueService()
{
    return u"com.ferrowick.quillmint.bench-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QList<ParsedAccount> makeAccounts(int count)
{
    QList<ParsedAccount> accounts;
    accounts.reserve(count);
    for (int i = 0; i < count; ++i) {
        ParsedAccount parsed;
        parsed.account.issuer = u"Issuer %1"_s.arg(i % 97);
        parsed.account.name = u"user%1@example.com"_s.arg(i);
        parsed.secret.resize(20);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(parsed.secret.data()), 5);
        if (i % 4 == 0)
            parsed.codes = {BackupCode {QUuid::createUuid(), u"1234-5678"_s, false}};
        accounts.append(parsed);
    }
    return accounts;
}

Store::Options options(const QTemporaryDir &dir, SecretStore &keyring)
{
    Store::Options result;
    result.dataDir = dir.filePath(u"Quillmint"_s);
    result.secretStore = &keyring;
    return result;
}

// Reading the accounts file and both keyring items, with 1,000 accounts stored.
void startUp(benchmark::State &state)
{
    QTemporaryDir dir;
    LibSecretStore keyring(uniqueService());
    {
        Store store(options(dir, keyring));
        if (store.add(makeAccounts(accountCount)) != accountCount) {
            state.SkipWithError("the keyring refused the accounts");
            return;
        }
    }
    for (auto _ : state) {
        Store store(options(dir, keyring));
        benchmark::DoNotOptimize(store.accounts().size());
    }
}
BENCHMARK(startUp)->Unit(benchmark::kMillisecond);

// Baseline: the one keyring round trip for the secrets item, which start-up does twice.
void keyringReadBaseline(benchmark::State &state)
{
    QTemporaryDir dir;
    LibSecretStore keyring(uniqueService());
    {
        Store store(options(dir, keyring));
        (void)store.add(makeAccounts(accountCount));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(keyring.read(u"secrets"_s).data.size());
}
BENCHMARK(keyringReadBaseline)->Unit(benchmark::kMillisecond);

// 1,000 accounts in one import, or added one at a time (every addition rewrites the whole secrets
// item and the file).
void add(benchmark::State &state, bool oneByOne)
{
    const QList<ParsedAccount> accounts = makeAccounts(accountCount);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        LibSecretStore keyring(uniqueService());
        Store store(options(dir, keyring));
        state.ResumeTiming();
        if (!oneByOne) {
            benchmark::DoNotOptimize(store.add(accounts));
            continue;
        }
        for (const ParsedAccount &account : accounts)
            benchmark::DoNotOptimize(store.add({account}));
    }
}
BENCHMARK_CAPTURE(add, batch, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(add, oneByOne, true)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
