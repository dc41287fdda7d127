#pragma once

#include <QLatin1StringView>

#include <optional>

/// The sheets shown over the main window; the store publishes the current one.
enum class MainSheet { manual, importing, health };

constexpr QLatin1StringView rawValue(MainSheet sheet)
{
    switch (sheet) {
    case MainSheet::manual:
        return QLatin1StringView("manual");
    case MainSheet::importing:
        return QLatin1StringView("importing");
    case MainSheet::health:
        return QLatin1StringView("health");
    }
    return {};
}

inline std::optional<MainSheet> mainSheetFromRawValue(QLatin1StringView text)
{
    for (MainSheet sheet : {MainSheet::manual, MainSheet::importing, MainSheet::health}) {
        if (rawValue(sheet) == text)
            return sheet;
    }
    return std::nullopt;
}
