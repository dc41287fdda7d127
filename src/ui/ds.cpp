#include "ui/ds.h"

#include <QFontDatabase>

namespace {

QColor rgb(float r, float g, float b, float a = 1)
{
    return QColor::fromRgbF(r, g, b, a);
}

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Near-black on light, near-white on dark, never pure: pure black text on white glares. Functions, not
// globals: the tokens may be asked for while other files' globals are being set up.
QColor lightLabel()
{
    return rgb(0.11f, 0.11f, 0.118f);
}

QColor darkLabel()
{
    return rgb(0.925f, 0.929f, 0.937f);
}

DS makeDS(Appearance appearance)
{
    const bool dark = appearance == Appearance::dark;
    const QColor label = dark ? darkLabel() : lightLabel();
    return DS {
        .surface = dark ? rgb(0.129f, 0.145f, 0.173f) : rgb(1, 1, 1),
        .canvas = dark ? rgb(0.086f, 0.098f, 0.118f) : rgb(0.949f, 0.957f, 0.969f),
        .band = dark ? rgb(0.11f, 0.125f, 0.149f) : rgb(0.98f, 0.984f, 0.992f),
        .hairline = withAlpha(label, 0.10f),
        .up = rgb(0.31f, 0.55f, 0.27f),
        .down = rgb(0.78f, 0.27f, 0.2f),
        .label = label,
        // Opaque, so text drawn over any of the surfaces keeps the same tone.
        .secondaryLabel = dark ? rgb(0.6f, 0.62f, 0.655f) : rgb(0.42f, 0.43f, 0.455f),
    };
}

Brand makeBrand(Appearance appearance)
{
    const QColor primary = rgb(0.043f, 0.361f, 0.678f);
    return Brand {
        .primary = primary,
        .accent = primary,
        .deep = rgb(0.122f, 0.133f, 0.149f),
        .deep2 = rgb(0.18f, 0.196f, 0.216f),
        .railSelected = withAlpha(appearance == Appearance::dark ? darkLabel() : lightLabel(), 0.07f),
    };
}

// Qt's palette roles want opaque colours; a translucent token is flattened onto its background.
QColor over(const QColor &top, const QColor &bottom)
{
    const float a = top.alphaF();
    return rgb(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
        top.blueF() * a + bottom.blueF() * (1 - a));
}

} // namespace

const DS &DS::of(Appearance appearance)
{
    static const DS light = makeDS(Appearance::light);
    static const DS dark = makeDS(Appearance::dark);
    return appearance == Appearance::dark ? dark : light;
}

Appearance DS::appearanceOf(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
        ? Appearance::dark
        : Appearance::light;
}

QPalette DS::palette(Appearance appearance)
{
    const DS &ds = of(appearance);
    const Brand &brand = Brand::of(appearance);
    const bool dark = appearance == Appearance::dark;

    const QColor button = dark ? rgb(0.176f, 0.192f, 0.224f) : ds.surface;
    const QColor disabledText = over(withAlpha(ds.label, 0.35f), ds.canvas);

    QPalette palette;
    palette.setColor(QPalette::Window, ds.canvas);
    palette.setColor(QPalette::WindowText, ds.label);
    palette.setColor(QPalette::Base, ds.surface);
    palette.setColor(QPalette::AlternateBase, ds.band);
    palette.setColor(QPalette::Text, ds.label);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, ds.label);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, ds.secondaryLabel);
    palette.setColor(QPalette::ToolTipBase, ds.surface);
    palette.setColor(QPalette::ToolTipText, ds.label);
    palette.setColor(QPalette::Highlight, brand.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, brand.primary);
    palette.setColor(QPalette::LinkVisited, brand.primary);

    // Fusion draws its bevels and frames from these.
    palette.setColor(QPalette::Light, dark ? button.lighter(125) : Qt::white);
    palette.setColor(QPalette::Midlight, dark ? button.lighter(112) : over(withAlpha(ds.label, 0.04f), button));
    palette.setColor(QPalette::Mid, over(withAlpha(ds.label, 0.2f), button));
    palette.setColor(QPalette::Dark, over(withAlpha(ds.label, 0.35f), button));
    palette.setColor(QPalette::Shadow, dark ? Qt::black : over(withAlpha(ds.label, 0.5f), button));

    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, over(withAlpha(ds.label, 0.25f), ds.canvas));
    palette.setColor(QPalette::Disabled, QPalette::Base, ds.canvas);
    return palette;
}

QFont DS::font(Text style, QFont::Weight weight, const QFont &base)
{
    int pixels = 13;
    switch (style) {
    case Text::title2:
        pixels = 17;
        break;
    case Text::title3:
        pixels = 15;
        break;
    case Text::body:
        pixels = 13;
        break;
    case Text::callout:
        pixels = 13;
        break;
    case Text::caption:
        pixels = 11;
        break;
    case Text::caption2:
        pixels = 10;
        break;
    }
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont DS::monospaceFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

const Brand &Brand::of(Appearance appearance)
{
    static const Brand light = makeBrand(Appearance::light);
    static const Brand dark = makeBrand(Appearance::dark);
    return appearance == Appearance::dark ? dark : light;
}
