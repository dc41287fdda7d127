#pragma once

#include "core/timestamp.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

/// HMAC hash of an account; the raw values are what files and links carry.
enum class OTPAlgorithm { sha1, sha256, sha512 };

inline constexpr std::array<OTPAlgorithm, 3> allOTPAlgorithms {
    OTPAlgorithm::sha1, OTPAlgorithm::sha256, OTPAlgorithm::sha512};

/// "SHA1", "SHA256" or "SHA512".
QString rawValue(OTPAlgorithm algorithm);
/// Exact raw value only; anything else is nothing.
std::optional<OTPAlgorithm> otpAlgorithmFromRawValue(const QString &raw);

/// One TOTP account without its key. The key lives in the keyring under `id`.
struct Account {
    QUuid id = QUuid::createUuid();
    QString issuer;
    QString name;
    OTPAlgorithm algorithm = OTPAlgorithm::sha1;
    qint64 digits = 6; // stored as given; only code generation clamps it
    qint64 period = 30;
    Timestamp added = Timestamp::now();

    /// Issuer if not empty, else name: the text shown for the account.
    QString label() const { return issuer.isEmpty() ? name : issuer; }
    /// Upper-cased first character of the trimmed label; empty if nothing is left.
    QString initial() const;
    /// Whether the account belongs to a web site host (see the matching rules in account.cpp).
    bool matches(const QString &host) const;

    /// Compact JSON object with the seven members in record order; "added" as seconds since 2001, fractions as read.
    QByteArray toJson() const;
    /// Strict: every member required with its type; an unknown algorithm fails.
    static std::optional<Account> fromJson(const QJsonValue &value);

    friend bool operator==(const Account &, const Account &) = default;
};
