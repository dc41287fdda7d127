#pragma once

#include <QByteArray>
#include <QString>

/// The keyring behind the vault: generic secret items found by service and account name alone.
/// The Linux backend (Secret Service through libsecret) lives in src/system/linux.
class SecretStore {
public:
    enum class Status {
        ok,
        notFound, // no such item: normal on first start
        failed, // the keyring refused or broke off the request
        unavailable, // no keyring service answers at all
    };
    struct Item {
        Status status = Status::notFound;
        QByteArray data;
    };

    virtual ~SecretStore() = default;

    /// The data of the item (service, account).
    virtual Item read(const QString &account) = 0;
    /// Replaces the data of an existing item; notFound when there is none.
    virtual Status update(const QString &account, const QByteArray &data) = 0;
    /// Creates the item with its label and description.
    virtual Status add(const QString &account, const QByteArray &data, const QString &label, const QString &description)
        = 0;
};

/// Overwrites a buffer that held secret data before it is released. A buffer still shared with
/// another copy is left alone: writing would detach and wipe only a fresh copy.
inline void wipeSecret(QByteArray &bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached()) {
        volatile char *data = bytes.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            data[i] = 0;
    }
    bytes.clear();
}

/// The same for text such as a Base32 key.
inline void wipeSecret(QString &text)
{
    if (!text.isEmpty() && text.isDetached()) {
        volatile char16_t *data = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            data[i] = 0;
    }
    text.clear();
}
