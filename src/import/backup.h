#pragma once

#include "importerror.h"
#include "parsedaccount.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// The password-encrypted backup file: PBKDF2-HMAC-SHA256 (300000 rounds) and AES-256-GCM over
/// one otpauth link per account.
namespace Backup {

inline constexpr int iterations = 300000;

/// The file's bytes (pretty JSON, sorted keys); nothing only if the cipher fails.
std::optional<QByteArray> seal(const QList<ParsedAccount> &accounts, const QString &password);
/// The accounts inside, or badFile / wrongPassword / the parser's own errors.
[[nodiscard]] ImportResult open(const QByteArray &bytes, const QString &password);

/// The 32-byte key of a password and salt.
QByteArray deriveKey(const QString &password, const QByteArray &salt);

/// The rules of the backup form: enabled when the password has at least 8 characters as the user
/// perceives them, both fields agree and there is at least one account.
struct PasswordForm {
    QString password;
    QString repeat;
    qsizetype accountCount = 0;

    enum class Hint { none, tooShort, mismatch };
    bool canSave() const;
    Hint hint() const;
    /// "En az 8 karakter", "Parolalar aynı değil" or empty.
    QString hintText() const;
};

} // namespace Backup
