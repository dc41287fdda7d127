#pragma once

#include "core/parsedaccount.h"

#include <QList>
#include <QString>

/// Entries an import found but left out, by why; the review and the command line say so in one line.
struct ImportSkips {
    int counter = 0; // counter-based (HOTP)
    int steam = 0;
    int unsupported = 0; // another kind of code (mOTP, Yandex…), or digits or an algorithm codes cannot be made with
    int damaged = 0; // no key, a key that does not decode, a link that does not parse

    int total() const { return counter + steam + unsupported + damaged; }
    bool any() const { return total() > 0; }
    /// "3 hesap alınmadı: 2 sayaç tabanlı (HOTP), 1 Steam."; empty when nothing was left out.
    QString message() const;

    ImportSkips &operator+=(const ImportSkips &other)
    {
        counter += other.counter;
        steam += other.steam;
        unsupported += other.unsupported;
        damaged += other.damaged;
        return *this;
    }
    friend bool operator==(const ImportSkips &, const ImportSkips &) = default;
};

/// Why an import failed; `message()` is the localised text the user sees as it stands.
struct ImportError {
    enum class Kind { encrypted, nothingFound, hotp, wrongPassword, badFile, nothingUsable };

    Kind kind;
    QString appName; // only for `encrypted`: the exporting application's name
    ImportSkips skips; // only for `nothingUsable`: everything the input held, all left out

    static ImportError encrypted(const QString &app) { return {Kind::encrypted, app, {}}; }
    static ImportError nothingFound() { return {Kind::nothingFound, {}, {}}; }
    static ImportError hotp() { return {Kind::hotp, {}, {}}; }
    static ImportError wrongPassword() { return {Kind::wrongPassword, {}, {}}; }
    static ImportError badFile() { return {Kind::badFile, {}, {}}; }
    /// Entries were found, none of them importable. Only counter-based ones: the `hotp` message.
    static ImportError nothingUsable(const ImportSkips &skips)
    {
        if (skips.counter == skips.total())
            return hotp();
        return {Kind::nothingUsable, {}, skips};
    }

    QString message() const;
    /// Whether the input is an encrypted export this application opens with its password, so the
    /// user can be asked for one.
    bool passwordCanOpen() const;

    friend bool operator==(const ImportError &, const ImportError &) = default;
};

/// The accounts of a successful import (never empty) with what it left out, or the reason it failed.
class ImportResult {
public:
    ImportResult(QList<ParsedAccount> accounts, ImportSkips skips = {})
        : m_accounts(std::move(accounts))
        , m_skips(skips)
    { }
    ImportResult(ImportError error)
        : m_error(std::move(error))
    { }

    bool ok() const { return !m_error.has_value(); }
    const QList<ParsedAccount> &accounts() const { return m_accounts; }
    /// What a successful import left out.
    const ImportSkips &skips() const { return m_skips; }
    /// Only valid when !ok().
    const ImportError &error() const { return *m_error; }

private:
    QList<ParsedAccount> m_accounts;
    ImportSkips m_skips;
    std::optional<ImportError> m_error;
};
