#pragma once

#include "core/account.h"
#include "core/backupcode.h"

#include <QByteArray>
#include <QList>

/// An account read from an outside source and not yet stored: the record, its key and its codes.
struct ParsedAccount {
    Account account;
    QByteArray secret;
    QList<BackupCode> codes;

    friend bool operator==(const ParsedAccount &, const ParsedAccount &) = default;
};
