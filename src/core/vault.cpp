#include "core/vault.h"

#include "core/base32.h"
#include "core/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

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
    wipeSecret(data);
    QHash<QUuid, QByteArray> secrets;
    if (!object)
        return secrets;
    // A member of another type means the item is not the expected text-to-text object.
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (!it.value().isString())
            return {};
    }
    for (auto it = object->begin(); it != object->end(); ++it) {
        const std::optional<QUuid> id = Json::uuidFromText(it.key());
        if (!id)
            continue;
        QString text = it.value().toString();
        std::optional<QByteArray> key = Base32::decode(text);
        wipeSecret(text);
        if (key)
            secrets.insert(*id, *key);
    }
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
    wipeSecret(data);
    if (!object)
        return {};
    QHash<QUuid, QList<BackupCode>> codes;
    for (auto it = object->begin(); it != object->end(); ++it) {
        // One bad record fails the whole collection, as decoding the item as one value would.
        if (!it.value().isArray())
            return {};
        QList<BackupCode> list;
        for (const QJsonValue &element : it.value().toArray()) {
            std::optional<BackupCode> code = BackupCode::fromJson(element);
            if (!code)
                return {};
            list.append(*code);
        }
        if (const std::optional<QUuid> id = Json::uuidFromText(it.key()))
            codes.insert(*id, list);
    }
    return codes;
}

bool Vault::saveCodes(const QHash<QUuid, QList<BackupCode>> &codes)
{
    QByteArray json = codesJson(codes);
    return write(codesItem, json, codesDescription);
}

QByteArray Vault::read(QLatin1StringView item)
{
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
