#include "core/vault.h"

#include "core/base32.h"
#include "core/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Members in a fixed order so that equal collections give equal item data.
template <typename Value> QList<QUuid> sortedIds(const QHash<QUuid, Value> &hash)
{
    QList<QUuid> ids = hash.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<QJsonObject> parseObject(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

Vault::Vault(SecretStore &store)
    : m_store(store)
{ }

QByteArray Vault::secretsJson(const QHash<QUuid, QByteArray> &secrets)
{
    QList<std::pair<QString, QByteArray>> members;
    members.reserve(secrets.size());
    for (const QUuid &id : sortedIds(secrets)) {
        QString text = Base32::encode(secrets.value(id));
        members.append({Json::uuidText(id), Json::string(text)});
        wipeSecret(text);
    }
    QByteArray json = Json::object(members);
    for (auto &member : members)
        wipeSecret(member.second);
    return json;
}

QByteArray Vault::codesJson(const QHash<QUuid, QList<BackupCode>> &codes)
{
    QList<std::pair<QString, QByteArray>> members;
    for (const QUuid &id : sortedIds(codes)) {
        const QList<BackupCode> &list = codes[id];
        if (list.isEmpty())
            continue;
        QList<QByteArray> elements;
        elements.reserve(list.size());
        for (const BackupCode &code : list)
            elements.append(code.toJson());
        members.append({Json::uuidText(id), Json::array(elements)});
        for (QByteArray &element : elements)
            wipeSecret(element);
    }
    QByteArray json = Json::object(members);
    for (auto &member : members)
        wipeSecret(member.second);
    return json;
}

QHash<QUuid, QByteArray> Vault::load()
{
    QByteArray data = read(secretsItem);
    const std::optional<QJsonObject> object = parseObject(data);
    QHash<QUuid, QByteArray> secrets;
    // Empty data is no collection at all, not a damaged one.
    bool damaged = !object && !data.isEmpty();
    if (object) {
        for (auto it = object->begin(); it != object->end(); ++it) {
            const std::optional<QUuid> id = Json::uuidFromText(it.key());
            QString text = it.value().toString();
            std::optional<QByteArray> key = Base32::decode(text);
            // An empty key is written as an empty text and dropped here: that is no damage.
            const bool emptyKey = id && it.value().isString() && text.isEmpty();
            wipeSecret(text);
            if (id && key && !secrets.contains(*id)) {
                secrets.insert(*id, std::move(*key));
                continue;
            }
            if (!emptyKey)
                damaged = true; // includes a second spelling of an id already read
            if (key)
                wipeSecret(*key);
        }
    }
    if (damaged)
        keepAside(secretsItem, data, secretsDescription);
    wipeSecret(data);
    return secrets;
}

bool Vault::save(const QHash<QUuid, QByteArray> &secrets)
{
    QByteArray json = secretsJson(secrets);
    return write(secretsItem, json, secretsDescription);
}

QHash<QUuid, QList<BackupCode>> Vault::loadCodes()
{
    QByteArray data = read(codesItem);
    const std::optional<QJsonObject> object = parseObject(data);
    QHash<QUuid, QList<BackupCode>> codes;
    bool damaged = !object && !data.isEmpty();
    if (object) {
        for (auto it = object->begin(); it != object->end(); ++it) {
            const std::optional<QUuid> id = Json::uuidFromText(it.key());
            if (!id || !it.value().isArray() || codes.contains(*id)) {
                damaged = true;
                continue;
            }
            // The codes that decode are kept; the list in the kept-aside item has the others.
            QList<BackupCode> list;
            for (const QJsonValue &element : it.value().toArray()) {
                if (std::optional<BackupCode> code = BackupCode::fromJson(element))
                    list.append(*code);
                else
                    damaged = true;
            }
            if (!list.isEmpty())
                codes.insert(*id, list);
        }
    }
    if (damaged)
        keepAside(codesItem, data, codesDescription);
    wipeSecret(data);
    return codes;
}

bool Vault::saveCodes(const QHash<QUuid, QList<BackupCode>> &codes)
{
    QByteArray json = codesJson(codes);
    return write(codesItem, json, codesDescription);
}

void Vault::keepAside(QLatin1StringView item, const QByteArray &data, QLatin1StringView description)
{
    m_lastDamaged = true;
    // The plain name first; a name that holds other data is never overwritten, and one that holds
    // this data already means the copy is there from an earlier read.
    for (int attempt = 1; attempt <= 20; ++attempt) {
        QString name = QString(item) + u".damaged"_s;
        if (attempt > 1)
            name += u'-' + QString::number(attempt);
        SecretStore::Item existing = m_store.read(name);
        if (existing.status == SecretStore::Status::ok) {
            const bool same = existing.data == data;
            wipeSecret(existing.data);
            if (same) {
                m_keptAside = name;
                return;
            }
            continue;
        }
        if (existing.status == SecretStore::Status::notFound
            && m_store.add(name, data, QString(label), QString(description) + u" (damaged copy)"_s)
                == SecretStore::Status::ok) {
            m_keptAside = name;
            return;
        }
        break;
    }
    // Without a copy, writing over the item would lose what it holds: callers read it as not read.
    m_lastRead = SecretStore::Status::failed;
}

QByteArray Vault::read(QLatin1StringView item)
{
    m_lastDamaged = false;
    m_keptAside.clear();
    SecretStore::Item result = m_store.read(QString(item));
    m_lastRead = result.status;
    if (result.status != SecretStore::Status::ok) {
        wipeSecret(result.data);
        return {};
    }
    return std::move(result.data);
}

bool Vault::write(QLatin1StringView item, QByteArray &data, QLatin1StringView description)
{
    const QString name(item);
    SecretStore::Status status = m_store.update(name, data);
    if (status == SecretStore::Status::notFound)
        status = m_store.add(name, data, QString(label), QString(description));
    wipeSecret(data);
    return status == SecretStore::Status::ok;
}
