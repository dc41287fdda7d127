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

    /// Keys by account id. Never fails: a missing item gives an empty collection, and a damaged one
    /// every member that can be used. A damaged item's data is first kept aside (see `keptAside`), as
    /// the next save replaces it with what was used; when that fails, the read counts as `failed`.
    QHash<QUuid, QByteArray> load();
    /// Replaces the secrets item with the whole collection (update, or create when there is none).
    [[nodiscard]] bool save(const QHash<QUuid, QByteArray> &secrets);

    /// Backup codes by account id; tolerant like `load`, down to single codes of a list.
    QHash<QUuid, QList<BackupCode>> loadCodes();
    /// Replaces the backup-codes item; accounts with an empty list are left out.
    [[nodiscard]] bool saveCodes(const QHash<QUuid, QList<BackupCode>> &codes);

    /// How the last read ended; `unavailable` means no keyring answered at all.
    SecretStore::Status lastReadStatus() const { return m_lastRead; }
    /// Whether the last read found data it could not use all of (not JSON, a member of another
    /// type, a name that is no UUID, a key that is no Base32, a code that does not decode).
    bool lastReadDamaged() const { return m_lastDamaged; }
    /// The item that holds the damaged data byte for byte since the last read: the read item's name
    /// followed by ".damaged" (and a number when that name holds other data); empty otherwise.
    QString keptAside() const { return m_keptAside; }

    /// The item texts, exposed for tests and the benchmark: what `save` and `saveCodes` write.
    static QByteArray secretsJson(const QHash<QUuid, QByteArray> &secrets);
    static QByteArray codesJson(const QHash<QUuid, QList<BackupCode>> &codes);

private:
    bool write(QLatin1StringView item, QByteArray &data, QLatin1StringView description);
    QByteArray read(QLatin1StringView item);
    void keepAside(QLatin1StringView item, const QByteArray &data, QLatin1StringView description);

    SecretStore &m_store;
    SecretStore::Status m_lastRead = SecretStore::Status::notFound;
    bool m_lastDamaged = false;
    QString m_keptAside;
};
