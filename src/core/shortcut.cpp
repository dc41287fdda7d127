#include "core/shortcut.h"

#include "core/json.h"

#include <QJsonObject>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

Shortcut::LayoutNames &layoutNames()
{
    static Shortcut::LayoutNames names;
    return names;
}

// Keys whose layout character is missing or unhelpful; Qt's portable key names.
std::optional<QString> fixedName(quint32 keyCode)
{
    switch (keyCode) {
    case 123:
        return u"Left"_s;
    case 124:
        return u"Right"_s;
    case 126:
        return u"Up"_s;
    case 125:
        return u"Down"_s;
    case 36:
        return u"Return"_s;
    case 51:
        return u"Backspace"_s;
    case 117:
        return u"Del"_s;
    case 49:
        return u"Space"_s;
    case 48:
        return u"Tab"_s;
    case 53:
        return u"Esc"_s;
    case 122:
        return u"F1"_s;
    case 120:
        return u"F2"_s;
    case 99:
        return u"F3"_s;
    case 118:
        return u"F4"_s;
    case 96:
        return u"F5"_s;
    case 97:
        return u"F6"_s;
    case 98:
        return u"F7"_s;
    case 100:
        return u"F8"_s;
    case 101:
        return u"F9"_s;
    case 109:
        return u"F10"_s;
    case 103:
        return u"F11"_s;
    case 111:
        return u"F12"_s;
    }
    return std::nullopt;
}

std::optional<quint32> unsigned32(const QJsonValue &value)
{
    const std::optional<qint64> number = Json::exactInteger(value);
    if (!number || *number < 0 || *number > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<quint32>(*number);
}

} // namespace

QString Shortcut::display() const
{
    QStringList parts;
    if (modifiers & command)
        parts << u"Ctrl"_s;
    if (modifiers & option)
        parts << u"Alt"_s;
    if (modifiers & shift)
        parts << u"Shift"_s;
    if (modifiers & control)
        parts << u"Super"_s;
    parts << keyName(keyCode);
    return parts.join(u'+');
}

QString Shortcut::keyName(quint32 keyCode)
{
    if (std::optional<QString> name = fixedName(keyCode))
        return *name;
    if (const LayoutNames &names = layoutNames()) {
        if (const std::optional<QString> name = names(keyCode); name && !name->isEmpty())
            return name->toUpper();
    }
    return u'#' + QString::number(keyCode);
}

void Shortcut::setLayoutNames(LayoutNames names)
{
    layoutNames() = std::move(names);
}

std::optional<Shortcut> Shortcut::fromKey(quint32 keyCode, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    quint32 bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= command;
    if (modifiers & Qt::AltModifier)
        bits |= option;
    if (modifiers & Qt::ShiftModifier)
        bits |= shift;
    if (modifiers & Qt::MetaModifier)
        bits |= control;
    return Shortcut {keyCode, bits};
}

QByteArray Shortcut::toJson() const
{
    return Json::object({
        {"keyCode"_L1, Json::integer(keyCode)},
        {"modifiers"_L1, Json::integer(modifiers)},
    });
}

std::optional<Shortcut> Shortcut::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<quint32> keyCode = unsigned32(object.value("keyCode"_L1));
    const std::optional<quint32> modifiers = unsigned32(object.value("modifiers"_L1));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return Shortcut {*keyCode, *modifiers};
}
