#pragma once

#include "core/parsedaccount.h"
#include "import/importerror.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// The password-encrypted backup file: PBKDF2-HMAC-SHA256 (300000 rounds) and AES-256-GCM over
/// one otpauth link per account.
namespace Backup {

inline constexpr int iterations = 300000;

/// The file's bytes (pretty JSON, sorted keys); nothing only if the random source or the cipher fails.
[[nodiscard]] std::optional<QByteArray> seal(const QList<ParsedAccount> &accounts, const QString &password);
/// The accounts inside, or badFile / wrongPassword / the parser's own errors.
[[nodiscard]] ImportResult open(const QByteArray &bytes, const QString &password);

/// The 32-byte key of a password (its UTF-8 bytes) and salt; empty if OpenSSL fails.
/// The caller owns the key and should wipe it once used.
[[nodiscard]] QByteArray deriveKey(const QString &password, const QByteArray &salt);

/// The rules of the backup form: enabled when the password has at least 8 characters as the user
/// perceives them, both fields agree and there is at least one account.
struct PasswordForm {
    QString password;
    QString repeat;
    qsizetype accountCount = 0;

    enum class Hint { none, tooShort, mismatch };
    /// Whether "Yedeği kaydet…" is enabled.
    [[nodiscard]] bool canSave() const;
    /// Which line shows under the fields; a short password wins over a mismatch.
    [[nodiscard]] Hint hint() const;
    /// "En az 8 karakter", "Parolalar aynı değil" or empty.
    [[nodiscard]] QString hintText() const;
};

} // namespace Backup
