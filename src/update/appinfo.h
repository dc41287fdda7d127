#pragma once

#include <QString>
#include <QUrl>

/// What this build is and where it comes from, fixed when it is configured.
namespace AppInfo {

/// The project version ("0.1.0"); "1.0" when the build names none.
QString version();
/// The build number; "1" when the build names none.
QString build();
/// The update feed's address; empty when this build checks for no updates.
QUrl appcast();
/// The maker's web site; empty when the build names none.
QUrl website();

} // namespace AppInfo

/// The language of the running translation: "en", "tr" or "es".
QString activeLanguage();
