#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

/// Light or dark: which column of the colour tokens applies.
enum class Appearance { light, dark };

/// The design tokens: every colour and size the painted pieces use. Colours are resolved per
/// appearance; a widget finds its appearance from its palette, so applying `DS::palette(dark)`
/// to the application turns every piece dark.
struct DS {
    QColor surface;
    QColor canvas;
    QColor band;
    QColor hairline; // primary label colour at 10 %
    QColor up;
    QColor down;
    QColor label; // primary label colour
    QColor secondaryLabel;

    static const DS &of(Appearance appearance);
    static const DS &of(const QPalette &palette) { return of(appearanceOf(palette)); }

    /// Dark when the window colour is darker than the text on it.
    static Appearance appearanceOf(const QPalette &palette);
    /// The palette for the Fusion style, with Brand.primary as highlight and link colour.
    static QPalette palette(Appearance appearance);

    /// Text styles, in pixels at scale 1.
    enum class Text { title2, title3, body, callout, caption, caption2 };
    /// The application font at the style's size and the given weight.
    static QFont font(Text style, QFont::Weight weight = QFont::Normal, const QFont &base = QFont());
    /// The system's fixed-width font at the given pixel size, semibold (for codes).
    static QFont monospaceFont(int pixelSize);

    /// Sizes of one account row (normal or compact).
    struct RowMetrics {
        int height;
        int monogram;
        int codePixelSize;
        int ring;
    };
    static constexpr RowMetrics row {60, 32, 22, 18};
    static constexpr RowMetrics compactRow {46, 26, 17, 14};
    static constexpr const RowMetrics &rowMetrics(bool compact) { return compact ? compactRow : row; }
    static constexpr int rowPadding = 16; // horizontal
    static constexpr int rowSpacing = 12;
    static constexpr int rowTitleSpacing = 6; // title to its "this site" tag
    static constexpr int rowLineSpacing = 2; // title to subtitle
    static constexpr int selectionBarWidth = 2;
    static constexpr int rowMinimumTitleWidth = 40; // before the row stops shrinking

    static constexpr qreal ringStroke = 2;
    /// At this many seconds left, and below, the ring turns to `down`.
    static constexpr double ringWarningSeconds = 5;

    static constexpr qreal monogramLetterScale = 0.45;
    static constexpr qreal monogramBorder = 1;
};

/// The product's fixed colours; only railSelected depends on the appearance.
struct Brand {
    QColor primary;
    QColor accent;
    QColor deep;
    QColor deep2;
    QColor railSelected; // primary label colour at 7 %

    static const Brand &of(Appearance appearance);
    static const Brand &of(const QPalette &palette) { return of(DS::appearanceOf(palette)); }
};
