#pragma once

#include "core/secretstore.h"
#include "system/linux/libsecretstore.h"

#include <QHash>
#include <QString>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <optional>

/// The real Secret Service with switches that make reads or writes fail, and a count of the writes
/// that reached it. A store writing in the background calls it from its worker thread: set the switches
/// while no write is under way, and read `writes` once the store is idle. Each instance uses its own `service` value,
/// so suites running side by side in one keyring never see each other's items.
class FaultySecretStore final : public SecretStore {
public:
    explicit FaultySecretStore(const QString &service = uniqueService())
        : m_service(service)
        , m_real(service)
    { }

    static QString uniqueService()
    {
        return QStringLiteral("com.ferrowick.quillmint.test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    QString service() const { return m_service; }
    LibSecretStore &real() { return m_real; }

    /// While set, update and add answer `failed` without touching the keyring.
    std::atomic<bool> failWrites = false;
    /// How long each update and add waits before it reaches the keyring, as an unlock prompt would.
    std::chrono::milliseconds writeDelay {0};
    /// While set, read answers this status (`failed`, `unavailable`, `locked`) without touching the keyring.
    std::optional<Status> readFault;
    /// Writes that reached the keyring, by item name.
    QHash<QString, int> writes;
    /// Reads asked for, whether or not they reached the keyring.
    std::atomic<int> reads = 0;

    Item read(const QString &account) override
    {
        ++reads;
        if (readFault)
            return {*readFault, {}};
        return m_real.read(account);
    }
    Status update(const QString &account, const QByteArray &data) override
    {
        if (writeDelay.count() > 0)
            QThread::msleep(quint64(writeDelay.count()));
        if (failWrites)
            return Status::failed;
        const Status status = m_real.update(account, data);
        if (status == Status::ok)
            ++writes[account];
        return status;
    }
    Status add(
        const QString &account, const QByteArray &data, const QString &label, const QString &description) override
    {
        if (writeDelay.count() > 0)
            QThread::msleep(quint64(writeDelay.count()));
        if (failWrites)
            return Status::failed;
        const Status status = m_real.add(account, data, label, description);
        if (status == Status::ok)
            ++writes[account];
        return status;
    }

private:
    QString m_service;
    LibSecretStore m_real;
};
