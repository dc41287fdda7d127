#pragma once

#include "core/wipe.h"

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
        locked, // the item stays locked: the unlock prompt was dismissed, unanswered or could not be shown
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
