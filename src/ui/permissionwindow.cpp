#include "ui/permissionwindow.h"

#include "ui/brandmark.h"
#include "ui/ds.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

QHash<Permission, QPointer<PermissionWindow>> &windows()
{
    static QHash<Permission, QPointer<PermissionWindow>> open;
    return open;
}

std::function<void(PermissionWindow *)> &shownHook()
{
    static std::function<void(PermissionWindow *)> hook;
    return hook;
}

QPixmap symbol(const QString &name, const QColor &color, int size)
{
    return Icons::tinted(name, color).pixmap(size, size);
}

} // namespace

void PermissionWindow::show(Permission permission, std::function<void()> onGrant)
{
    PermissionWindow *window = find(permission);
    if (!window) {
        window = new PermissionWindow(permission, std::move(onGrant));
        windows().insert(permission, window);
        if (const QScreen *screen = window->screen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
    window->QWidget::show();
    window->raise();
    window->activateWindow();
    if (shownHook())
        shownHook()(window);
}

void PermissionWindow::close(Permission permission)
{
    if (PermissionWindow *window = windows().take(permission)) {
        // Closed as its title bar would close it, so whoever counts the open windows hears of it.
        window->QWidget::close();
        window->deleteLater();
    }
}

bool PermissionWindow::anyVisible()
{
    for (const QPointer<PermissionWindow> &window : std::as_const(windows())) {
        if (window && window->isVisible())
            return true;
    }
    return false;
}

void PermissionWindow::setShownHook(std::function<void(PermissionWindow *)> hook)
{
    shownHook() = std::move(hook);
}

PermissionWindow *PermissionWindow::find(Permission permission)
{
    return windows().value(permission);
}

PermissionWindow::PermissionWindow(Permission permission, std::function<void()> onGrant)
    : m_permission(permission)
    , m_onGrant(std::move(onGrant))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(Permissions::title(permission));
    setFixedSize(540, 484);
    const DS &ds = DS::of(palette());
    const QColor primary = Brand::of(palette()).primary;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, ds.band);
    band->setPalette(bandPalette);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(24, 20, 24, 20);
    bandRow->setSpacing(14);
    auto *mark = new QLabel(band);
    mark->setPixmap(BrandMark::pixmap(40, devicePixelRatioF()));
    bandRow->addWidget(mark);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(SheetParts::label(Permissions::title(permission), TextStyle::headline));
    titles->addWidget(SheetParts::label(Permissions::subtitle(permission), TextStyle::callout, true));
    bandRow->addLayout(titles, 1);
    layout->addWidget(band);
    auto *hairline = new QWidget(this);
    hairline->setFixedHeight(1);
    hairline->setAutoFillBackground(true);
    QPalette hairlinePalette = hairline->palette();
    hairlinePalette.setColor(QPalette::Window, ds.hairline);
    hairline->setPalette(hairlinePalette);
    layout->addWidget(hairline);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(28, 24, 28, 24);
    body->setSpacing(14);
    const QStringList steps = Permissions::steps(permission);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *marker = new QLabel(QString::number(i + 1), this);
        marker->setFixedWidth(18);
        marker->setAlignment(Qt::AlignCenter);
        marker->setFont(SheetParts::font(TextStyle::semibold, font()));
        QPalette markerPalette = marker->palette();
        markerPalette.setColor(QPalette::WindowText, primary);
        marker->setPalette(markerPalette);
        m_markers.append(marker);
        row->addWidget(marker, 0, Qt::AlignTop);
        row->addWidget(SheetParts::label(steps.at(i)), 1);
        body->addLayout(row);
    }

    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    m_statusIcon = new QLabel(this);
    statusRow->addWidget(m_statusIcon);
    m_status = SheetParts::label(QString(), TextStyle::body, true, false);
    statusRow->addWidget(m_status, 1);
    body->addSpacing(8);
    body->addLayout(statusRow);

    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    auto *lock = new QLabel(this);
    lock->setPixmap(symbol(u"changes-prevent"_s, ds.secondaryLabel, 14));
    noteRow->addWidget(lock, 0, Qt::AlignTop);
    noteRow->addWidget(SheetParts::label(Permissions::privacyNote(permission), TextStyle::callout, true), 1);
    body->addLayout(noteRow);
    body->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *later = new QPushButton(tr("Şimdi değil"), this);
    connect(later, &QPushButton::clicked, this, [permission] { PermissionWindow::close(permission); });
    buttons->addWidget(later);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    m_granted = Permissions::granted(permission);
    showState();
    // Checked once a second while the guide is open; the checks are cheap.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PermissionWindow::poll);
    m_timer.start();
}

PermissionWindow::~PermissionWindow()
{
    auto &open = windows();
    for (auto it = open.begin(); it != open.end();) {
        if (it.value() == this || it.value().isNull())
            it = open.erase(it);
        else
            ++it;
    }
}

void PermissionWindow::poll()
{
    if (m_granted || !Permissions::granted(m_permission))
        return;
    m_granted = true;
    showState();
    if (m_onGrant)
        m_onGrant();
    QTimer::singleShot(1500, this, [permission = m_permission] { PermissionWindow::close(permission); });
}

void PermissionWindow::showState()
{
    const DS &ds = DS::of(palette());
    for (qsizetype i = 0; i < m_markers.size(); ++i) {
        QLabel *marker = m_markers.at(i);
        if (m_granted)
            marker->setPixmap(symbol(u"object-select"_s, ds.up, 14));
        else
            marker->setText(QString::number(i + 1));
    }
    m_statusIcon->setPixmap(
        m_granted ? symbol(u"emblem-ok"_s, ds.up, 16) : symbol(u"content-loading"_s, ds.secondaryLabel, 16));
    m_status->setText(m_granted ? tr("İzin verildi.") : tr("İzin bekleniyor…"));
}
