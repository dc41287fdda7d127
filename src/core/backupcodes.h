#pragma once

#include "core/backupcode.h"

#include <QList>
#include <QString>

/// Operations on an account's list of backup codes.
namespace BackupCodes {

/// Codes shorter than this many characters (as the user perceives them) are taken for noise.
inline constexpr qsizetype minimumLength = 4;

/// `list` with the codes of a paste appended: the text is split at white space, line breaks, ","
/// and ";", each piece loses punctuation at both ends (the hyphen stays), short pieces are dropped,
/// and a piece whose text is already in the list (canonically equivalent, case-sensitive) is skipped.
QList<BackupCode> addPasted(const QList<BackupCode> &list, const QString &text);

} // namespace BackupCodes
