#pragma once

#include "core/account.h"
#include "core/backupcode.h"
#include "core/preferences.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

/// One finding of the health check: what is at risk and which accounts it concerns.
struct HealthIssue {
    /// In the order the findings are listed.
    enum class Kind { duplicate, shortSecret, noCodes, noBackup, staleBackup, noLock };

    Kind kind;
    QList<Account> accounts; // empty for findings about the whole application

    /// The kind's case name ("duplicate", "shortSecret", …); unique within a list.
    QString id() const;
    /// Localised title; the counted kinds include the number of accounts.
    QString title() const;
    /// Localised explanation.
    QString detail() const;
    /// freedesktop icon name standing for the finding.
    QString iconName() const;

    friend bool operator==(const HealthIssue &, const HealthIssue &) = default;
};

namespace Health {

/// Keys shorter than this many bytes (80 bits) are reported as short.
inline constexpr qsizetype minimumKeyBytes = 10;

/// The findings for the stored data, each kind at most once, in the order of `HealthIssue::Kind`.
/// `sorted` is `accounts` in display order. Nothing at all is reported while there are no accounts.
QList<HealthIssue> issues(const QList<Account> &accounts, const QList<Account> &sorted,
    const QHash<QUuid, QByteArray> &secrets, const QHash<QUuid, QList<BackupCode>> &backupCodes,
    const Preferences &prefs);

} // namespace Health
