#pragma once

#include "core/secretstore.h"

#include <QByteArray>
#include <QString>

#include <chrono>

/// The Secret Service (gnome-keyring, KeePassXC, …) through libsecret. Items are found by the
/// attributes `service` and `account` alone, so items written by other Secret Service tools are read too.
/// A locked item or collection is unlocked through the service's own prompt; when it stays locked
/// the answer is `locked`.
class LibSecretStore final : public SecretStore {
public:
    static constexpr QLatin1StringView defaultService {"com.ferrowick.quillmint"};

    /// `service` is the value of the `service` attribute. `timeout` bounds every call to the service
    /// and `unlockTimeout` the time the user has to answer an unlock prompt, so a keyring that never
    /// answers cannot hold the caller forever.
    explicit LibSecretStore(const QString &service = QString(defaultService),
        std::chrono::milliseconds timeout = std::chrono::seconds(10),
        std::chrono::milliseconds unlockTimeout = std::chrono::minutes(2));

    Item read(const QString &account) override;
    /// Sets the data of every item that matches (normally one).
    Status update(const QString &account, const QByteArray &data) override;
    /// Creates the item in the default collection with its label and a `description` attribute.
    Status add(
        const QString &account, const QByteArray &data, const QString &label, const QString &description) override;

    /// Whether a session bus is configured at all; without one nothing is attempted, because
    /// GLib would otherwise try to launch a bus of its own.
    static bool sessionBusConfigured();

private:
    QByteArray m_service;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_unlockTimeout;
};

/// A store for the default service. Weak, so that a program linking the backend in uses it; the
/// application loads it from libquillmint-keyring.so the first time it needs the keyring.
extern "C" __attribute__((weak, visibility("default"))) SecretStore *quillmint_make_secret_store();
