#include "system/browsercontext.h"

#include "system/linux/atspibrowser.h"

#include <QUrl>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace BrowserContext {

namespace {

// WM_CLASS names, lower-cased, which are also the accessibility bus's names ("Google Chrome") with
// dashes for spaces. A name followed by "-" or "_" and more is the same browser on another
// channel or distribution ("firefox-esr", "google-chrome-beta", "vivaldi-stable", "chromium-browser").
constexpr std::array<QStringView, 7> browserClasses {
    u"firefox", u"chromium", u"google-chrome", u"brave-browser", u"microsoft-edge", u"vivaldi", u"opera"};

bool namesBrowser(const QString &name)
{
    const QString lower = name.toLower().replace(u' ', u'-');
    return std::any_of(browserClasses.begin(), browserClasses.end(), [&lower](QStringView browser) {
        if (!lower.startsWith(browser))
            return false;
        return lower.size() == browser.size() || lower.at(browser.size()) == u'-' || lower.at(browser.size()) == u'_';
    });
}

} // namespace

bool isBrowser(const FrontWindow &window)
{
    return namesBrowser(window.windowClass) || namesBrowser(window.instance);
}

std::optional<QString> host(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString name = url.host().toLower();
    if (name.isEmpty())
        return std::nullopt;
    if (name.startsWith(u"www."_s))
        name.remove(0, 4);
    return name;
}

std::optional<QString> host(const FrontWindow &window, std::chrono::milliseconds timeout)
{
    if (!isBrowser(window) || window.pid <= 0)
        return std::nullopt;
    const std::optional<QString> address = AtSpiBrowser::pageAddress(window.pid, timeout);
    return address ? host(*address) : std::nullopt;
}

} // namespace BrowserContext
