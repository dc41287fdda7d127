// Opening an encrypted Aegis vault with Aegis's default parameters (scrypt N=2^15, r=8, p=1; one
// password slot, a vault of 20 accounts) against OpenSSL's EVP_PBE_scrypt alone with the same
// parameters: the derivation is the whole cost, unwrapping, decrypting and reading the vault ride on
// it. Goal: at most 1.2x the baseline.
//
//   bench_encryptedimport --benchmark_enable_random_interleaving=true

#include "../tests/import/encryptedwriter.h"
#include "import/importer.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QJsonArray>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

const QString password = u"doğru parola 42"_s;
const EncryptedWriter::Scrypt defaults {1 << 15, 8, 1};

const QString &vault()
{
    static const QString text = [] {
        QJsonArray entries;
        for (int i = 0; i < 20; ++i) {
            entries.append(QJsonObject {{u"type"_s, u"totp"_s}, {u"name"_s, u"user%1"_s.arg(i)},
                {u"issuer"_s, u"Site %1"_s.arg(i)},
                {u"info"_s,
                    QJsonObject {{u"secret"_s, u"JBSWY3DPEHPK3PXP"_s}, {u"algo"_s, u"SHA1"_s}, {u"digits"_s, 6},
                        {u"period"_s, 30}}}});
        }
        return QString::fromUtf8(EncryptedWriter::toJson(EncryptedWriter::aegisVault(
            {{u"version"_s, 3}, {u"entries"_s, entries}}, {EncryptedWriter::AegisSlot {1, password, defaults}})));
    }();
    return text;
}

void openAegisVault(benchmark::State &state)
{
    // A fast failure would be worthless.
    const ImportResult check = Importer::parse(vault(), password);
    if (!check.ok() || check.accounts().size() != 20) {
        state.SkipWithError("the vault does not open");
        return;
    }
    for (auto _ : state) {
        ImportResult result = Importer::parse(vault(), password);
        benchmark::DoNotOptimize(result.accounts().data());
    }
}

void opensslScrypt(benchmark::State &state)
{
    const QByteArray secret = password.toUtf8();
    const QByteArray salt(32, 's');
    QByteArray key(32, Qt::Uninitialized);
    for (auto _ : state) {
        if (EVP_PBE_scrypt(secret.constData(), size_t(secret.size()),
                reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), defaults.n, defaults.r,
                defaults.p, 64 * 1024 * 1024, reinterpret_cast<unsigned char *>(key.data()), 32)
            != 1) {
            state.SkipWithError("EVP_PBE_scrypt failed");
            return;
        }
        benchmark::DoNotOptimize(key.data());
    }
}

} // namespace

BENCHMARK(openAegisVault)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5);
BENCHMARK(opensslScrypt)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5);

BENCHMARK_MAIN();
