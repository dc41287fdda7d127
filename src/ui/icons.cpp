#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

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
    QIcon result;
    for (const int size : {16, 20, 24, 32}) {
        for (const qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap = source.pixmap(QSize(size, size), ratio);
            if (pixmap.isNull())
                continue;
            QPainter painter(&pixmap);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRect(QPoint(), pixmap.deviceIndependentSize().toSize()), color);
            painter.end();
            result.addPixmap(pixmap);
        }
    }
    return result;
}

} // namespace Icons
