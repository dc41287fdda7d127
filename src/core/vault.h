#pragma once

#include "core/backupcode.h"
#include "core/secretstore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

/// The two keyring items of the application: every account's key ("secrets") and every account's
/// backup codes ("backup-codes"). Each collection is written whole; nothing is cached here.
class Vault {
public:
    /// Item names (the `account` attribute) and the attributes set when an item is created.
    static constexpr QLatin1StringView secretsItem {"secrets"};
    static constexpr QLatin1StringView codesItem {"backup-codes"};
    static constexpr QLatin1StringView label {"Quillmint"};
    static constexpr QLatin1StringView secretsDescription {"Quillmint 2FA secrets"};
    static constexpr QLatin1StringView codesDescription {"Quillmint backup codes"};

    explicit Vault(SecretStore &store);

    /// Keys by account id. Never fails: a missing or damaged item gives an empty collection, and
    /// members with a bad id or an undecodable key are left out.
    QHash<QUuid, QByteArray> load();
    /// Replaces the secrets item with the whole collection (update, or create when there is none).
    [[nodiscard]] bool save(const QHash<QUuid, QByteArray> &secrets);

    /// Backup codes by account id; tolerant like `load`.
    QHash<QUuid, QList<BackupCode>> loadCodes();
    /// Replaces the backup-codes item; accounts with an empty list are left out.
    [[nodiscard]] bool saveCodes(const QHash<QUuid, QList<BackupCode>> &codes);

    /// How the last read ended; `unavailable` means no keyring answered at all.
    SecretStore::Status lastReadStatus() const { return m_lastRead; }

    /// The item texts, exposed for tests and the benchmark: what `save` and `saveCodes` write.
    static QByteArray secretsJson(const QHash<QUuid, QByteArray> &secrets);
    static QByteArray codesJson(const QHash<QUuid, QList<BackupCode>> &codes);

private:
    bool write(QLatin1StringView item, QByteArray &data, QLatin1StringView description);
    QByteArray read(QLatin1StringView item);

    SecretStore &m_store;
    SecretStore::Status m_lastRead = SecretStore::Status::notFound;
};
