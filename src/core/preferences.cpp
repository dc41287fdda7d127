#include "core/preferences.h"

#include "core/json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <utility>

using namespace Qt::StringLiterals;

QByteArray Preferences::toJson() const
{
    QList<std::pair<QString, QByteArray>> members;
    if (shortcut)
        members.append({u"shortcut"_s, shortcut->toJson()});
    else
        members.append({u"shortcutRemoved"_s, Json::boolean(true)});
    members.append({u"typeDirectly"_s, Json::boolean(typeDirectly)});
    members.append({u"clearClipboardAfter"_s, Json::integer(clearClipboardAfter)});
    members.append({u"lockEnabled"_s, Json::boolean(lockEnabled)});
    members.append({u"lockAfterMinutes"_s, Json::integer(lockAfterMinutes)});
    members.append({u"showCountdown"_s, Json::boolean(showCountdown)});
    members.append({u"clearOnPaste"_s, Json::boolean(clearOnPaste)});
    if (lastBackup)
        members.append({u"lastBackup"_s, Json::date(*lastBackup)});
    if (!remoteDesktopToken.isEmpty())
        members.append({u"remoteDesktopToken"_s, Json::string(remoteDesktopToken)});
    return Json::object(members);
}

namespace {

// A member that is missing or null keeps the field's default; a value of the wrong type fails the record.
bool readBool(const QJsonObject &object, QLatin1StringView key, bool &field)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return false;
    field = value.toBool();
    return true;
}

bool readInteger(const QJsonObject &object, QLatin1StringView key, qint64 &field)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    const std::optional<qint64> number = Json::exactInteger(value);
    if (!number)
        return false;
    field = *number;
    return true;
}

} // namespace

std::optional<Preferences> Preferences::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    Preferences prefs;
    bool shortcutRemoved = false;
    if (!readBool(object, "shortcutRemoved"_L1, shortcutRemoved))
        return std::nullopt;
    if (const QJsonValue value = object.value("shortcut"_L1); !value.isUndefined() && !value.isNull()) {
        prefs.shortcut = Shortcut::fromJson(value);
        if (!prefs.shortcut)
            return std::nullopt;
    } else if (shortcutRemoved) {
        prefs.shortcut.reset();
    }
    if (!readBool(object, "typeDirectly"_L1, prefs.typeDirectly)
        || !readInteger(object, "clearClipboardAfter"_L1, prefs.clearClipboardAfter)
        || !readBool(object, "lockEnabled"_L1, prefs.lockEnabled)
        || !readInteger(object, "lockAfterMinutes"_L1, prefs.lockAfterMinutes)
        || !readBool(object, "showCountdown"_L1, prefs.showCountdown)
        || !readBool(object, "clearOnPaste"_L1, prefs.clearOnPaste))
        return std::nullopt;
    if (const QJsonValue value = object.value("lastBackup"_L1); !value.isUndefined() && !value.isNull()) {
        prefs.lastBackup = Json::dateFromJson(value);
        if (!prefs.lastBackup)
            return std::nullopt;
    }
    if (const QJsonValue value = object.value("remoteDesktopToken"_L1); !value.isUndefined() && !value.isNull()) {
        if (!value.isString())
            return std::nullopt;
        prefs.remoteDesktopToken = value.toString();
    }
    return prefs;
}

Preferences Preferences::fromDamagedJson(const QByteArray &json)
{
    Preferences prefs;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject()) {
        if (const QJsonValue lock = document.object().value("lockEnabled"_L1); lock.isBool())
            prefs.lockEnabled = lock.toBool();
    }
    return prefs;
}
