#pragma once

#include "core/parsedaccount.h"
#include "import/importerror.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Readers of every import source and the one link writer. Stateless.
namespace Importer {

/// One otpauth://totp/ link; nothing for anything it cannot accept.
std::optional<ParsedAccount> otpauth(const QString &text);
/// The link of one account: plain ASCII, every character outside the URL's allowed set percent-encoded.
QString link(const Account &account, QByteArrayView secret, const QList<BackupCode> &codes);
/// Accounts of an otpauth-migration:// transfer payload; empty for anything unusable. Entries left
/// out are counted into `skips` when given; a payload that cannot be read counts as one damaged entry.
QList<ParsedAccount> migration(const QString &text, ImportSkips *skips = nullptr);

/// Transfer codes for another authenticator's import: the accounts the transfer format can carry,
/// split into pages that a phone camera reads from a screen.
struct MigrationTransfer {
    /// One otpauth-migration://offline link per QR code, in order; all share one batch id.
    QStringList links;
    /// How many of the accounts given are in `links`.
    qsizetype carried = 0;
    /// Accounts left out: a period other than 30 seconds, digits other than 6 or 8, no key, or names
    /// too long for one code. The links export carries them.
    qsizetype leftOut = 0;
};
/// The most accounts on one transfer code.
inline constexpr qsizetype migrationAccountsPerCode = 10;
/// The longest link on one transfer code: what a QR code of version 20 holds in byte mode at medium
/// error correction (97 modules a side).
inline constexpr qsizetype migrationLinkLimit = 666;
/// Whether the transfer format carries the account unchanged (the period it has no field for is 30).
bool migrationCarries(const Account &account);
/// The accounts as transfer codes, in the order given; `batchId` is drawn at random when zero.
MigrationTransfer migrationLinks(const QList<ParsedAccount> &accounts, qint32 batchId = 0);

/// Any text the user brings: 2FAS / Aegis exports, or every otpauth link in the text. A text whose
/// entries were all left out fails with `nothingUsable` (only counter-based ones: `hotp`).
/// Encrypted exports are opened with `password`; without one they fail with `encrypted`.
[[nodiscard]] ImportResult parse(const QString &text, const QString &password = {});
/// A known JSON export: its accounts (possibly none) with what it left out, or `encrypted` (no
/// password), `wrongPassword` or `badFile` for an encrypted one; nothing when the object is no known export.
std::optional<ImportResult> parseJSON(const QJsonObject &object, const QString &password = {});

/// Every account in a set of QR payloads, in order; payloads that hold none are skipped silently.
QList<ParsedAccount> fromPayloads(const QStringList &payloads);

/// The most an import reads from a file or standard input; a longer input is badFile.
inline constexpr qint64 maxInputSize = 64 * 1024 * 1024;

/// Text from a file or standard input: strict UTF-8 (badFile otherwise), then `parse`.
[[nodiscard]] ImportResult parseUtf8(const QByteArray &bytes, const QString &password = {});
/// The file loader over an input already read once; `fileName` is empty for standard input.
/// Own backups, by name or by content, are opened with `password`; anything else goes through `parseUtf8`
/// with it, for other applications' encrypted exports.
[[nodiscard]] ImportResult load(const QByteArray &bytes, const QString &fileName, const QString &password = {});
/// The file loader over a path: read once, at most maxInputSize bytes (badFile beyond), then `load`.
[[nodiscard]] ImportResult loadFile(const QString &path, const QString &password = {});
/// Whether a file name has the own-backup extension.
bool isOwnBackup(const QString &path);
/// Whether bytes are an own backup whatever their name: a JSON object with "salt" and "box" members.
bool isOwnBackupContent(QByteArrayView bytes);

} // namespace Importer
