#include "update/feedback.h"

#include "update/appinfo.h"

#include <QStringList>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace Feedback {

QUrl url()
{
    return url(AppInfo::website(), AppInfo::version(), systemVersion(), activeLanguage());
}

QUrl url(const QUrl &site, const QString &version, const QString &system, const QString &language)
{
    if (!site.isValid() || site.host().isEmpty())
        return {};
    QString base = site.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString lang = language == u"tr"_s ? u"tr"_s : u"en"_s;
    return QUrl(base + u"/feedback/quillmint?v="_s + version + u"&os="_s + system + u"&lang="_s + lang);
}

QString systemVersion()
{
    return systemVersion(QSysInfo::kernelVersion());
}

QString systemVersion(const QString &kernel)
{
    QStringList parts;
    qsizetype at = 0;
    while (parts.size() < 3) {
        qsizetype end = at;
        while (end < kernel.size() && kernel.at(end).isDigit() && kernel.at(end).unicode() < 128)
            ++end;
        if (end == at)
            break;
        parts.append(QString::number(kernel.mid(at, end - at).toULongLong()));
        // A number goes on only after a dot: "6.1.0-18" ends at the dash, "6.1rc2" after 6.1.
        if (end >= kernel.size() || kernel.at(end) != u'.')
            break;
        at = end + 1;
    }
    while (parts.size() < 3)
        parts.append(u"0"_s);
    return parts.join(u'.');
}

} // namespace Feedback
