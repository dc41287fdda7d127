#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

/// One single-use recovery code of an account.
struct BackupCode {
    QUuid id = QUuid::createUuid();
    QString code;
    bool used = false;

    /// {"id","code","used"} in that order.
    QByteArray toJson() const;
    /// All three members required with their types.
    static std::optional<BackupCode> fromJson(const QJsonValue &value);

    friend bool operator==(const BackupCode &, const BackupCode &) = default;
};
