#pragma once

#include <QIcon>

/// The panel background the tray icon sits on, when the application knows it.
enum class TrayBackground {
    any, // unknown: a mid grey that reads on light and dark panels alike
    light, // near-black squares
    dark, // near-white squares
};

/// The tray icon: six rounded squares in a 3 × 2 grid on a 20 × 20 canvas, drawn at scale 1 and 2.
/// Unlocked, the bottom-right square is faded; locked, all six are dimmed.
QIcon trayIcon(bool locked, TrayBackground background = TrayBackground::any);
/// One drawing of the icon: 20 × 20 logical pixels at the given pixel ratio.
QPixmap trayIconPixmap(bool locked, TrayBackground background, qreal devicePixelRatio);
