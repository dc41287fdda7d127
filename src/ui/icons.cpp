#include "ui/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

using namespace Qt::StringLiterals;

namespace {

/// Draws the theme icon in one colour at the size asked for, when it is asked for: a window uses
/// each icon at one or two sizes, so nothing is drawn ahead.
class TintedEngine : public QIconEngine {
public:
    TintedEngine(QIcon source, QColor color)
        : m_source(std::move(source))
        , m_color(std::move(color))
    { }

    QIconEngine *clone() const override { return new TintedEngine(m_source, m_color); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, draw(rect.size(), ratio, mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return draw(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return draw(size, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.actualSize(size, mode, state);
    }

private:
    QPixmap draw(const QSize &size, qreal ratio, QIcon::Mode mode, QIcon::State state) const
    {
        QPixmap pixmap = m_source.pixmap(size, ratio, mode, state);
        if (pixmap.isNull())
            return pixmap;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        painter.fillRect(QRect(QPoint(), pixmap.deviceIndependentSize().toSize()), color);
        return pixmap;
    }

    QIcon m_source;
    QColor m_color;
};

} // namespace

namespace Icons {

QIcon tinted(const QString &name, const QColor &color)
{
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor"_s)
        QIcon::setThemeName(u"Adwaita"_s);
    QIcon source = QIcon::fromTheme(name + u"-symbolic"_s);
    if (source.isNull())
        source = QIcon::fromTheme(name);
    if (source.isNull())
        return {};
    return QIcon(new TintedEngine(std::move(source), color));
}

} // namespace Icons
