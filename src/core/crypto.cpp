#include "core/crypto.h"

#include "core/sidemodule.h"

#include <atomic>

namespace {

std::atomic<const CryptoFunctions *> resolved {nullptr};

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
