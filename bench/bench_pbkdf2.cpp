// The backup's key derivation against OpenSSL's own PKCS5_PBKDF2_HMAC with the same parameters:
// PBKDF2-HMAC-SHA256, 300000 rounds, 16-byte salt, 32-byte key. Goal: at most 1.05x the baseline.
//
//   bench_pbkdf2 --benchmark_enable_random_interleaving=true

#include "import/backup.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

const QString password = u"doğru parola 42"_s;
const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

QByteArray opensslKey()
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), Backup::iterations,
            EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

void deriveKey(benchmark::State &state)
{
    // A faster derivation that computed something else would be worthless.
    if (Backup::deriveKey(password, salt) != opensslKey()) {
        state.SkipWithError("Backup::deriveKey differs from PKCS5_PBKDF2_HMAC");
        return;
    }
    for (auto _ : state) {
        QByteArray key = Backup::deriveKey(password, salt);
        benchmark::DoNotOptimize(key.data());
    }
}

void opensslPkcs5(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray key = opensslKey();
        benchmark::DoNotOptimize(key.data());
    }
}

} // namespace

BENCHMARK(deriveKey)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5);
BENCHMARK(opensslPkcs5)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5);

BENCHMARK_MAIN();
