#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QSettings;

/// The interface language the user chose for this application, kept as "AppleLanguages" in the
/// application's own settings (a one-element list with the two-letter code) and applied at the
/// next start.
enum class AppLanguage { system, en, tr, es };

namespace AppLanguages {

/// The code stored for a language ("en", "tr", "es"); empty for `system`.
QString code(AppLanguage language);
/// The picker's label: "Sistem dili" (translated) or the language's own name.
QString label(AppLanguage language);

/// The choice stored in `settings`; anything missing or unknown is `system`.
AppLanguage selected(const QSettings &settings);
/// Stores the choice; `system` removes the key.
void select(QSettings &settings, AppLanguage language);
AppLanguage selected();
void select(AppLanguage language);

/// Installs the translation of the chosen language, or of the system's first interface language;
/// Turkish is the source language and needs none. Returns the language in use: "en", "tr" or "es".
QString install(QCoreApplication &app);
/// The language in use since `install` ("en" before it).
QString active();
/// The system locale with its language replaced by `active`.
QLocale locale();

} // namespace AppLanguages
