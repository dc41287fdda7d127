#pragma once

#include "core/account.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

/// RFC 6238 codes with the program's guards: digits clamped to 6…9, period below 2 means 1 s,
/// times before 1970 mean counter 0.
namespace TOTP {

QString code(QByteArrayView secret, const Account &account, const QDateTime &at);
/// The same code for a time given as seconds since 1970 (fractions allowed).
QString code(QByteArrayView secret, OTPAlgorithm algorithm, qint64 digits, qint64 period, double unixSeconds);
/// Drops the keyed states that code() keeps, wiping the copies of the keys. Call it when an account
/// is deleted or the app locks, so no key outlives its use in this process.
void forgetKeys();
/// "123456" → "123 456"; codes shorter than 6 characters are returned unchanged.
QString grouped(const QString &code);

} // namespace TOTP
