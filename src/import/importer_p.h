#pragma once

#include "core/account.h"

#include <QString>
#include <QStringView>

/// Small rules shared by the readers of links, transfer payloads and JSON exports.
namespace Importer::detail {

/// Spaces and tabs only: line breaks inside a label are kept.
inline QString trimSpacesAndTabs(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text.toString();
}

/// Upper-cased raw value; anything unknown quietly means SHA-1.
inline OTPAlgorithm algorithmFromText(const QString &text)
{
    return otpAlgorithmFromRawValue(text.toUpper()).value_or(OTPAlgorithm::sha1);
}

} // namespace Importer::detail
