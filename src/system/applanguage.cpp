#include "system/applanguage.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

constexpr auto key = "AppleLanguages";

QString &activeCode()
{
    static QString code = u"en"_s;
    return code;
}

QSettings appSettings()
{
    return QSettings(u"Quillmint"_s, u"Quillmint"_s);
}

} // namespace

namespace AppLanguages {

QString code(AppLanguage language)
{
    switch (language) {
    case AppLanguage::en:
        return u"en"_s;
    case AppLanguage::tr:
        return u"tr"_s;
    case AppLanguage::es:
        return u"es"_s;
    case AppLanguage::system:
        break;
    }
    return {};
}

QString label(AppLanguage language)
{
    switch (language) {
    case AppLanguage::en:
        return u"English"_s;
    case AppLanguage::tr:
        return u"Türkçe"_s;
    case AppLanguage::es:
        return u"Español"_s;
    case AppLanguage::system:
        break;
    }
    return QCoreApplication::translate("AppLanguage", "Sistem dili");
}

AppLanguage selected(const QSettings &settings)
{
    const QVariant value = settings.value(QLatin1StringView(key));
    // QSettings gives a one-element list back as a plain string.
    const QStringList list
        = value.typeId() == QMetaType::QString ? QStringList {value.toString()} : value.toStringList();
    if (list.isEmpty())
        return AppLanguage::system;
    const QString first = list.first().left(2);
    for (AppLanguage language : {AppLanguage::en, AppLanguage::tr, AppLanguage::es})
        if (first == code(language))
            return language;
    return AppLanguage::system;
}

void select(QSettings &settings, AppLanguage language)
{
    if (language == AppLanguage::system)
        settings.remove(QLatin1StringView(key));
    else
        settings.setValue(QLatin1StringView(key), QStringList {code(language)});
    settings.sync();
}

AppLanguage selected()
{
    return selected(appSettings());
}

void select(AppLanguage language)
{
    QSettings settings = appSettings();
    select(settings, language);
}

QString install(QCoreApplication &app)
{
    QString name = code(selected());
    if (name.isEmpty()) {
        const QStringList languages = QLocale::system().uiLanguages();
        const QLocale::Language language
            = languages.isEmpty() ? QLocale::system().language() : QLocale(languages.first()).language();
        name = language == QLocale::Turkish ? u"tr"_s : language == QLocale::Spanish ? u"es"_s : u"en"_s;
    }
    activeCode() = name;
    if (name == u"tr"_s)
        return name;
    auto *translator = new QTranslator(&app);
    if (translator->load(u":/i18n/quillmint_"_s + name + u".qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    return name;
}

QString active()
{
    return activeCode();
}

QLocale locale()
{
    const QLocale system = QLocale::system();
    return QLocale(QLocale(active()).language(), system.territory());
}

} // namespace AppLanguages
