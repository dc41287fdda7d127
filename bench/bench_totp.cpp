// TOTP.code against liboath and a plain one-shot OpenSSL HMAC, for each hash.
#include "core/totp.h"

#include <benchmark/benchmark.h>
#include <liboath/oath.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// RFC 6238 keys: the ASCII seed repeated to the hash's preferred key length.
QByteArray keyFor(OTPAlgorithm algorithm)
{
    const int length = algorithm == OTPAlgorithm::sha1 ? 20 : algorithm == OTPAlgorithm::sha256 ? 32 : 64;
    return QByteArray("1234567890").repeated(7).left(length);
}

constexpr double start = 1700000000;

int oathFlags(OTPAlgorithm algorithm)
{
    return algorithm == OTPAlgorithm::sha256 ? OATH_TOTP_HMAC_SHA256
        : algorithm == OTPAlgorithm::sha512  ? OATH_TOTP_HMAC_SHA512
                                             : 0;
}

// What the store does each second: one code for each of a person's accounts, each with its own key.
constexpr int accountCount = 50;

std::vector<QByteArray> accountKeys(OTPAlgorithm algorithm)
{
    std::vector<QByteArray> keys;
    const qsizetype length = keyFor(algorithm).size();
    for (int account = 0; account < accountCount; ++account) {
        QByteArray key(length, Qt::Uninitialized);
        for (qsizetype i = 0; i < length; ++i)
            key[i] = static_cast<char>(account * 131 + i * 7 + 1);
        keys.push_back(key);
    }
    return keys;
}

void quillmint(benchmark::State &state, OTPAlgorithm algorithm)
{
    const QByteArray key = keyFor(algorithm);
    double now = start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TOTP::code(key, algorithm, 6, 30, now));
        now += 30;
    }
    state.SetItemsProcessed(state.iterations());
}

void liboath(benchmark::State &state, OTPAlgorithm algorithm)
{
    static const int initialised = oath_init();
    if (initialised != OATH_OK) {
        state.SkipWithError("oath_init failed");
        return;
    }
    const int flags = algorithm == OTPAlgorithm::sha256 ? OATH_TOTP_HMAC_SHA256
        : algorithm == OTPAlgorithm::sha512             ? OATH_TOTP_HMAC_SHA512
                                                        : 0;
    const QByteArray key = keyFor(algorithm);
    time_t now = static_cast<time_t>(start);
    char code[10];
    for (auto _ : state) {
        if (oath_totp_generate2(key.constData(), key.size(), now, 30, 0, 6, flags, code) != OATH_OK) {
            state.SkipWithError("oath_totp_generate2 failed");
            return;
        }
        benchmark::DoNotOptimize(code);
        now += 30;
    }
    state.SetItemsProcessed(state.iterations());
}

void oneShotHmac(benchmark::State &state, OTPAlgorithm algorithm)
{
    const EVP_MD *md = algorithm == OTPAlgorithm::sha256 ? EVP_sha256()
        : algorithm == OTPAlgorithm::sha512              ? EVP_sha512()
                                                         : EVP_sha1();
    const QByteArray key = keyFor(algorithm);
    quint64 counter = static_cast<quint64>(start / 30);
    char code[10];
    for (auto _ : state) {
        unsigned char message[8];
        for (int i = 0; i < 8; ++i)
            message[i] = static_cast<unsigned char>(counter >> (56 - 8 * i));
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(md, key.constData(), key.size(), message, sizeof message, mac, &length);
        const unsigned offset = mac[length - 1] & 0x0F;
        const quint32 value = (quint32(mac[offset] & 0x7F) << 24) | (quint32(mac[offset + 1]) << 16)
            | (quint32(mac[offset + 2]) << 8) | quint32(mac[offset + 3]);
        std::snprintf(code, sizeof code, "%06u", value % 1000000u);
        benchmark::DoNotOptimize(code);
        ++counter;
    }
    state.SetItemsProcessed(state.iterations());
}

void quillmintAccounts(benchmark::State &state, OTPAlgorithm algorithm)
{
    const std::vector<QByteArray> keys = accountKeys(algorithm);
    double now = start;
    for (auto _ : state) {
        for (const QByteArray &key : keys)
            benchmark::DoNotOptimize(TOTP::code(key, algorithm, 6, 30, now));
        now += 30;
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

void liboathAccounts(benchmark::State &state, OTPAlgorithm algorithm)
{
    const std::vector<QByteArray> keys = accountKeys(algorithm);
    time_t now = static_cast<time_t>(start);
    char code[10];
    for (auto _ : state) {
        for (const QByteArray &key : keys) {
            if (oath_totp_generate2(key.constData(), key.size(), now, 30, 0, 6, oathFlags(algorithm), code)
                != OATH_OK) {
                state.SkipWithError("oath_totp_generate2 failed");
                return;
            }
            benchmark::DoNotOptimize(code);
        }
        now += 30;
    }
    state.SetItemsProcessed(state.iterations() * accountCount);
}

// A benchmark that measured something else than a correct code would be worthless.
bool agreeOnRfcVectors()
{
    if (oath_init() != OATH_OK)
        return false;
    for (const OTPAlgorithm algorithm : allOTPAlgorithms) {
        const QByteArray key = keyFor(algorithm);
        const int flags = algorithm == OTPAlgorithm::sha256 ? OATH_TOTP_HMAC_SHA256
            : algorithm == OTPAlgorithm::sha512             ? OATH_TOTP_HMAC_SHA512
                                                            : 0;
        char code[10];
        if (oath_totp_generate2(key.constData(), key.size(), 1111111109, 30, 0, 8, flags, code) != OATH_OK
            || TOTP::code(key, algorithm, 8, 30, 1111111109) != QString::fromLatin1(code))
            return false;
        // The account keys again, in turn, as the timed loop uses them.
        for (int round = 0; round < 2; ++round) {
            for (const QByteArray &accountKey : accountKeys(algorithm)) {
                if (oath_totp_generate2(accountKey.constData(), accountKey.size(), 1111111109, 30, 0, 6, flags, code)
                        != OATH_OK
                    || TOTP::code(accountKey, algorithm, 6, 30, 1111111109) != QString::fromLatin1(code))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

BENCHMARK_CAPTURE(quillmint, SHA1, OTPAlgorithm::sha1);
BENCHMARK_CAPTURE(liboath, SHA1, OTPAlgorithm::sha1);
BENCHMARK_CAPTURE(oneShotHmac, SHA1, OTPAlgorithm::sha1);
BENCHMARK_CAPTURE(quillmint, SHA256, OTPAlgorithm::sha256);
BENCHMARK_CAPTURE(liboath, SHA256, OTPAlgorithm::sha256);
BENCHMARK_CAPTURE(oneShotHmac, SHA256, OTPAlgorithm::sha256);
BENCHMARK_CAPTURE(quillmint, SHA512, OTPAlgorithm::sha512);
BENCHMARK_CAPTURE(liboath, SHA512, OTPAlgorithm::sha512);
BENCHMARK_CAPTURE(oneShotHmac, SHA512, OTPAlgorithm::sha512);
BENCHMARK_CAPTURE(quillmintAccounts, SHA1, OTPAlgorithm::sha1);
BENCHMARK_CAPTURE(liboathAccounts, SHA1, OTPAlgorithm::sha1);
BENCHMARK_CAPTURE(quillmintAccounts, SHA256, OTPAlgorithm::sha256);
BENCHMARK_CAPTURE(liboathAccounts, SHA256, OTPAlgorithm::sha256);
BENCHMARK_CAPTURE(quillmintAccounts, SHA512, OTPAlgorithm::sha512);
BENCHMARK_CAPTURE(liboathAccounts, SHA512, OTPAlgorithm::sha512);

int main(int argc, char **argv)
{
    if (!agreeOnRfcVectors()) {
        std::fputs("TOTP::code and liboath disagree on the RFC 6238 vectors\n", stderr);
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    oath_done();
    return EXIT_SUCCESS;
}
