#include "core/backupcode.h"

#include "core/json.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

QByteArray BackupCode::toJson() const
{
    return Json::object({
        {"id"_L1, Json::string(Json::uuidText(id))},
        {"code"_L1, Json::string(code)},
        {"used"_L1, Json::boolean(used)},
    });
}

std::optional<BackupCode> BackupCode::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value("id"_L1);
    const QJsonValue code = object.value("code"_L1);
    const QJsonValue used = object.value("used"_L1);
    if (!id.isString() || !code.isString() || !used.isBool())
        return std::nullopt;
    const std::optional<QUuid> uuid = Json::uuidFromText(id.toString());
    if (!uuid)
        return std::nullopt;
    return BackupCode {*uuid, code.toString(), used.toBool()};
}
