#include "system/secretstores.h"

#include "core/sidemodule.h"
#include "system/linux/libsecretstore.h"

namespace {

/// Loads the keyring backend the first time the keyring is used, on whichever thread that is (the
/// store's worker, at start-up), so that a start does not wait for libsecret and GIO to load.
/// Without its module the keyring counts as not answering.
class DeferredSecretStore final : public SecretStore {
public:
    Item read(const QString &account) override
    {
        SecretStore *real = m_backend.get();
        return real ? real->read(account) : Item {Status::unavailable, {}};
    }
    Status update(const QString &account, const QByteArray &data) override
    {
        SecretStore *real = m_backend.get();
        return real ? real->update(account, data) : Status::unavailable;
    }
    Status add(
        const QString &account, const QByteArray &data, const QString &label, const QString &description) override
    {
        SecretStore *real = m_backend.get();
        return real ? real->add(account, data, label, description) : Status::unavailable;
    }

private:
    SideModule::Lazy<SecretStore> m_backend {
        quillmint_make_secret_store, "libquillmint-keyring.so", "quillmint_make_secret_store"};
};

} // namespace

std::unique_ptr<SecretStore> makeSystemSecretStore()
{
    return std::make_unique<DeferredSecretStore>();
}
