#include "update/appcast.h"

#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString sparkle = u"http://www.andymatuschak.org/xml-namespaces/sparkle"_s;

QUrl webPage(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return {};
    return url;
}

/// Leading digits of each dot-separated component; components without any count as 0.
QList<quint64> components(const QString &version)
{
    QList<quint64> result;
    for (const QString &part : version.trimmed().split(u'.')) {
        qsizetype digits = 0;
        while (digits < part.size() && part.at(digits).isDigit() && part.at(digits).unicode() < 128)
            ++digits;
        result.append(part.left(digits).toULongLong());
    }
    return result;
}

struct Fields {
    QString shortVersion;
    QString version;
    QString link;
    QString notes;
    QString enclosure;
    QString os;
};

void readItem(QXmlStreamReader &xml, Fields &fields)
{
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        const bool inSparkle = xml.namespaceUri() == sparkle;
        if (inSparkle && name == u"shortVersionString"_s) {
            fields.shortVersion = xml.readElementText().trimmed();
        } else if (inSparkle && name == u"version"_s) {
            fields.version = xml.readElementText().trimmed();
        } else if (inSparkle && name == u"releaseNotesLink"_s) {
            fields.notes = xml.readElementText();
        } else if (xml.namespaceUri().isEmpty() && name == u"link"_s) {
            fields.link = xml.readElementText();
        } else if (xml.namespaceUri().isEmpty() && name == u"enclosure"_s) {
            const QXmlStreamAttributes attributes = xml.attributes();
            fields.enclosure = attributes.value(u"url"_s).toString();
            fields.os = attributes.value(sparkle, u"os"_s).toString().trimmed();
            // Values on the item itself win over the enclosure's.
            if (fields.shortVersion.isEmpty())
                fields.shortVersion = attributes.value(sparkle, u"shortVersionString"_s).toString().trimmed();
            if (fields.version.isEmpty())
                fields.version = attributes.value(sparkle, u"version"_s).toString().trimmed();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

namespace Appcast {

std::optional<QList<Item>> parse(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != u"rss"_s)
        return std::nullopt;
    QList<Item> items;
    bool channel = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel"_s) {
            xml.skipCurrentElement();
            continue;
        }
        channel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item"_s) {
                xml.skipCurrentElement();
                continue;
            }
            Fields fields;
            readItem(xml, fields);
            const QString version = fields.shortVersion.isEmpty() ? fields.version : fields.shortVersion;
            if (version.isEmpty() || (!fields.os.isEmpty() && fields.os.compare(u"linux"_s, Qt::CaseInsensitive) != 0))
                continue;
            QUrl page = webPage(fields.link);
            if (page.isEmpty())
                page = webPage(fields.notes);
            if (page.isEmpty())
                page = webPage(fields.enclosure);
            items.append({version, page});
        }
    }
    if (xml.hasError() || !channel)
        return std::nullopt;
    return items;
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<quint64> left = components(a);
    const QList<quint64> right = components(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const quint64 l = left.value(i);
        const quint64 r = right.value(i);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

std::optional<Item> newest(const QList<Item> &items, const QString &running)
{
    std::optional<Item> best;
    for (const Item &item : items) {
        if (compareVersions(item.version, best ? best->version : running) > 0)
            best = item;
    }
    return best;
}

} // namespace Appcast
