#include "core/crypto.h"

#include "core/glibhmac.h"
#include "core/sidemodule.h"

#include <atomic>

namespace {

std::atomic<const CryptoFunctions *> resolved {nullptr};
std::atomic<Crypto::HmacFunction> chosenHmac {nullptr};

} // namespace

const CryptoFunctions *Crypto::functions()
{
    // Once per process, whichever thread asks first; the others wait for it.
    static const CryptoFunctions *const functions = [] {
        const auto entry = SideModule::resolve(quillmint_crypto, "libquillmint-crypto.so", "quillmint_crypto");
        const CryptoFunctions *table = entry ? entry() : nullptr;
        resolved.store(table, std::memory_order_release);
        return table;
    }();
    return functions;
}

bool Crypto::loaded()
{
    return resolved.load(std::memory_order_acquire) != nullptr;
}

void Crypto::useHmac(HmacFunction hmac)
{
    chosenHmac.store(hmac, std::memory_order_release);
}

bool Crypto::hmac(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength)
{
    if (const HmacFunction chosen = chosenHmac.load(std::memory_order_acquire))
        return chosen(algorithm, key, message, mac, macLength);
    const CryptoFunctions *crypto = functions();
    return crypto && crypto->hmac(algorithm, key, message, mac, macLength);
}

bool Crypto::hmacByGlib(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength)
{
    const GChecksumType type = algorithm == OTPAlgorithm::sha512 ? G_CHECKSUM_SHA512
        : algorithm == OTPAlgorithm::sha256                      ? G_CHECKSUM_SHA256
                                                                 : G_CHECKSUM_SHA1;
    return glibHmac(
        type, reinterpret_cast<const unsigned char *>(key.data()), std::size_t(key.size()), message, 8, mac, macLength);
}
