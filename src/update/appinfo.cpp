#include "update/appinfo.h"

#include "system/applanguage.h"

#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString orDefault(const char *configured, const QString &fallback)
{
    const QString value = QString::fromUtf8(configured).trimmed();
    return value.isEmpty() ? fallback : value;
}

/// Only absolute web addresses count; anything else configured means none.
QUrl webAddress(const char *configured)
{
    const QUrl url(QString::fromUtf8(configured).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return {};
    return url;
}

} // namespace

namespace AppInfo {

QString version()
{
    return orDefault(QUILLMINT_VERSION, u"1.0"_s);
}

QString build()
{
    return orDefault(QUILLMINT_BUILD, u"1"_s);
}

QUrl appcast()
{
    return webAddress(QUILLMINT_APPCAST_URL);
}

QUrl website()
{
    return webAddress(QUILLMINT_WEBSITE);
}

} // namespace AppInfo

QString activeLanguage()
{
    return AppLanguages::active();
}
