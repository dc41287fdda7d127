#pragma once

#include "import/importerror.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringView>

#include <optional>

/// Readers of other authenticators' plain exports beyond 2FAS and Aegis. Each answers nothing when its
/// input is no export it knows; otherwise the accounts (possibly none) with what was left out, or
/// `encrypted` for an export that needs a password.
namespace Importer::detail {

/// FreeOTP+, Bitwarden, Proton Authenticator, LastPass Authenticator and Authenticator Pro JSON objects.
std::optional<ImportResult> parseAppJSON(const QJsonObject &object);
/// andOTP: an array made of entry objects.
std::optional<ImportResult> parseJSONArray(const QJsonArray &array);
/// Bitwarden CSV: a header row naming `login_totp`.
std::optional<ImportResult> parseCSV(QStringView text);
/// The exports whose top level is no JSON object: an andOTP array or a Bitwarden CSV.
std::optional<ImportResult> parseNonObject(QStringView text);

} // namespace Importer::detail
