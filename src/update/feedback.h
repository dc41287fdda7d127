#pragma once

#include <QString>
#include <QUrl>

/// The feedback page on the maker's web site, pre-filled with version, system and language.
namespace Feedback {

/// The page for this build and system, or an empty URL when the build names no web site.
QUrl url();
/// `site` + "/feedback/quillmint?v=…&os=…&lang=…", the values as they are; `language` other than
/// "tr" is sent as "en". Empty when `site` is not an absolute web address.
QUrl url(const QUrl &site, const QString &version, const QString &system, const QString &language);

/// The running kernel's version as major.minor.patch ("6.1.0" for "6.1.0-18-amd64").
QString systemVersion();
/// `kernel` cut to three dot-separated decimal numbers, missing ones as 0; "0.0.0" when it starts
/// with none.
QString systemVersion(const QString &kernel);

} // namespace Feedback
