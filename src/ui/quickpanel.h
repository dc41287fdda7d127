#pragma once

#include "core/account.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

class AppLock;
class QuickPanelModel;
class QWidget;
class Store;

/// The floating search window, opened from anywhere: it lists the accounts, narrows them as the
/// user types, and copies or types the chosen code into the window that was in front. One panel for
/// the whole run, created on first use and kept.
namespace QuickPanel {

inline constexpr int panelWidth = 520;
inline constexpr int panelHeight = 384;
/// The panel's top edge sits this fraction of the available height below the top of the screen.
inline constexpr double topOffset = 0.18;

/// The store the panel reads; set by the shell. Nothing opens without one, and the panel is
/// destroyed with it.
void setStore(Store *store);
Store *store();
QuickPanelModel &model();

/// Opens (or re-opens) the panel on the screen under the mouse with an empty search, taking the
/// keyboard focus from the window in front. Does nothing without a store or in demo mode.
void show();
/// Hides it and gives the keyboard focus back to the window that had it before `show`.
void close();
bool isVisible();
/// Closes a visible panel, shows it otherwise: what the global shortcut does.
void toggle();
/// The rows shown, in order.
QList<Account> results();
/// The window, once it has been created.
QWidget *window();

/// Runs `then` once the application is unlocked, asking the owner first if it is locked. Until
/// the lock exists it runs `then` at once; `show` goes through it.
using UnlockThen = std::function<void(std::function<void()> then)>;
void setUnlockThen(UnlockThen unlockThen);
/// The application's lock: `show` asks it first, and the panel closes the moment it locks, codes and
/// all. Null lets go of it.
void setAppLock(AppLock *lock);

/// Where the panel goes: centred on `available` (a screen's available area), its top edge
/// `topOffset` of the available height below the top.
QPoint position(const QRect &available);

} // namespace QuickPanel
