#include "system/linux/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

QtClipboard::QtClipboard()
{
    // dataChanged is the Clipboard mode's share of QClipboard::changed: our own writes and clearing
    // emit it at once, other clients' copies once the X server's XFixes notice arrives.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

void QtClipboard::writeCode(const QString &code)
{
    auto *data = new QMimeData;
    data->setText(code);
    // KDE's Klipper and others read this hint; the two nspasteboard types are the wider convention.
    data->setData(u"x-kde-passwordManagerHint"_s, "secret"_ba);
    data->setData(u"org.nspasteboard.ConcealedType"_s, {});
    data->setData(u"org.nspasteboard.TransientType"_s, {});
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void QtClipboard::clear()
{
    // QClipboard::clear() would also take the selection away from another owner.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard->clear(QClipboard::Clipboard);
}
