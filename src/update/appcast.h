#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// Sparkle-style update feeds: RSS 2.0 whose items carry the sparkle namespace's version fields.
namespace Appcast {

/// One release offered by a feed.
struct Item {
    /// sparkle:shortVersionString, else sparkle:version (on the item or its enclosure).
    QString version;
    /// Where the user gets it: the item's link, else sparkle:releaseNotesLink, else the enclosure's
    /// url; only http and https addresses are taken.
    QUrl page;

    bool operator==(const Item &) const = default;
};

/// The items of a feed, in feed order. Items without a version, and items whose enclosure is for
/// another system (sparkle:os other than "linux"), are left out. None when `xml` is not an RSS
/// document.
std::optional<QList<Item>> parse(const QByteArray &xml);

/// Compares two versions numerically, component by component ("1.10" > "1.9", "1.0" == "1"); a
/// component counts by its leading digits, missing components are 0. Negative, 0 or positive.
int compareVersions(const QString &a, const QString &b);

/// The item with the highest version above `running`; none when nothing is newer.
std::optional<Item> newest(const QList<Item> &items, const QString &running);

} // namespace Appcast
