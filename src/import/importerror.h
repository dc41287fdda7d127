#pragma once

#include "core/parsedaccount.h"

#include <QList>
#include <QString>

/// Why an import failed; `message()` is the localised text the user sees as it stands.
struct ImportError {
    enum class Kind { encrypted, nothingFound, hotp, wrongPassword, badFile };

    Kind kind;
    QString appName; // only for `encrypted`: "2FAS" or "Aegis"

    static ImportError encrypted(const QString &app) { return {Kind::encrypted, app}; }
    static ImportError nothingFound() { return {Kind::nothingFound, {}}; }
    static ImportError hotp() { return {Kind::hotp, {}}; }
    static ImportError wrongPassword() { return {Kind::wrongPassword, {}}; }
    static ImportError badFile() { return {Kind::badFile, {}}; }

    QString message() const;

    friend bool operator==(const ImportError &, const ImportError &) = default;
};

/// The accounts of a successful import (never empty), or the reason it failed.
class ImportResult {
public:
    ImportResult(QList<ParsedAccount> accounts)
        : m_accounts(std::move(accounts))
    { }
    ImportResult(ImportError error)
        : m_error(std::move(error))
    { }

    bool ok() const { return !m_error.has_value(); }
    const QList<ParsedAccount> &accounts() const { return m_accounts; }
    /// Only valid when !ok().
    const ImportError &error() const { return *m_error; }

private:
    QList<ParsedAccount> m_accounts;
    std::optional<ImportError> m_error;
};
