#pragma once

#include <QString>

#include <chrono>
#include <optional>

/// The site shown in the browser in front, so the quick panel can list its accounts first.
namespace BrowserContext {

/// The window in front, as the X server describes it (on Wayland: the application in front, as the
/// accessibility bus names it).
struct FrontWindow {
    QString instance; // WM_CLASS, first part; the application's name on the accessibility bus
    QString windowClass; // WM_CLASS, second part
    qint64 pid = 0; // _NET_WM_PID; 0 when the window does not say
};

/// Whether the window belongs to one of the known browsers: Firefox, Chromium, Google Chrome,
/// Brave, Microsoft Edge, Vivaldi or Opera.
bool isBrowser(const FrontWindow &window);

/// The host of `address`, lower-cased and without a leading "www."; none when it is no URL with a host.
std::optional<QString> host(const QString &address);

/// The host of the page in `window`, asked of the browser over the accessibility bus. Blocks for at
/// most about `timeout`, so it belongs on a worker thread; none for other applications, browsers
/// that do not tell, and any failure on the way.
std::optional<QString> host(const FrontWindow &window, std::chrono::milliseconds timeout);

} // namespace BrowserContext
