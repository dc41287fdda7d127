#include "ui/settingswindow.h"

#include "import/backup.h"
#include "store/store.h"
#include "system/applanguage.h"
#include "system/autostart.h"
#include "system/clipboardwriters.h"
#include "system/pastewatcher.h"
#include "system/permission.h"
#include "ui/apptheme.h"
#include "ui/ds.h"
#include "ui/icons.h"
#include "ui/lockedview.h"
#include "ui/permissionwindow.h"
#include "ui/sheetparts.h"
#include "ui/transfersheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

/// One line of text that gives up its middle when it does not fit: a version's start and end both
/// say something.
class MiddleElidedLabel : public QWidget {
public:
    MiddleElidedLabel(const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QString text() const { return m_text; }
    /// What is on screen at the current width.
    QString shownText() const { return fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()); }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    QString m_text;
};

QSettings appSettings()
{
    return QSettings(u"Quillmint"_s, u"Quillmint"_s);
}

/// One entry of the side menu: its symbol and title, semibold with a tinted background and a bar on
/// the leading edge when selected.
class SideMenuButton : public QAbstractButton {
public:
    SideMenuButton(const QString &icon, const QString &title, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(icon)
    {
        setText(title);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(DS::font(DS::Text::callout, QFont::DemiBold, font()));
        return {156, std::max(metrics.height(), 16) + 14};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DS &ds = DS::of(palette());
        const QRectF area = QRectF(rect());
        if (isChecked()) {
            QColor fill = ds.label;
            fill.setAlphaF(0.06f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(area, 6, 6);
            painter.setBrush(Brand::of(palette()).primary);
            painter.drawRect(QRectF(0, 4, 2, area.height() - 8));
        }
        const int iconSize = 16;
        const QRect iconRect(8, (height() - iconSize) / 2, iconSize, iconSize);
        Icons::tinted(m_icon, ds.label).paint(&painter, iconRect);
        painter.setPen(ds.label);
        painter.setFont(DS::font(DS::Text::callout, isChecked() ? QFont::DemiBold : QFont::Normal, font()));
        painter.drawText(rect().adjusted(8 + iconSize + 8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        // Only after keyboard navigation: a click needs no ring.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(Brand::of(palette()).primary, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
    }

private:
    QString m_icon;
};

/// A group of the form: rows on a rounded surface, with an optional header above it.
class FormSection : public QWidget {
public:
    explicit FormSection(const QString &header, QVBoxLayout *pane)
    {
        if (!header.isEmpty()) {
            QLabel *title = SheetParts::label(header, TextStyle::calloutSemibold, true, false);
            title->setContentsMargins(4, 0, 0, 0);
            pane->addWidget(title);
        }
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(14, 10, 14, 10);
        m_layout->setSpacing(8);
        pane->addWidget(this);
    }

    /// A label on the left and the control on the right; a control the keyboard reaches is read by
    /// that label.
    QHBoxLayout *row(const QString &label, QWidget *control)
    {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        if (!label.isEmpty()) {
            QLabel *text = SheetParts::label(label, TextStyle::body, false, false);
            if (control && control->focusPolicy() != Qt::NoFocus)
                text->setBuddy(control);
            line->addWidget(text);
        }
        line->addStretch();
        if (control)
            line->addWidget(control);
        m_layout->addLayout(line);
        return line;
    }

    QLabel *note(const QString &text)
    {
        QLabel *label = SheetParts::label(text, TextStyle::callout, true);
        m_layout->addWidget(label);
        return label;
    }

    void add(QWidget *widget) { m_layout->addWidget(widget); }
    void add(QLayout *layout) { m_layout->addLayout(layout); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DS &ds = DS::of(palette());
        painter.setPen(QPen(ds.hairline, 1));
        painter.setBrush(ds.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QVBoxLayout *m_layout;
};

/// A plain area in one of the design colours, looked up when painted so it follows the appearance.
class Filled : public QWidget {
public:
    Filled(QColor DS::*colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), DS::of(palette()).*m_colour); }

private:
    QColor DS::*m_colour;
};

QWidget *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the pane's controls and scrolls each into view; the area itself would be a stop
    // that says nothing.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

QLabel *coloured(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A combo box over fixed values; `changed` gets the chosen value.
QComboBox *picker(const QList<std::pair<qint64, QString>> &choices, qint64 current, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const auto &[value, text] : choices)
        box->addItem(text, value);
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

void selectValue(QComboBox *box, qint64 value)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

// "Verildi" with a check mark when the permission is there, else a button that opens its guide; the
// button tells a screen reader which permission it asks for, as its row does on screen.
QWidget *permissionState(Permission permission, const QString &label, QWidget *parent)
{
    auto *holder = new QStackedWidget(parent);
    auto *granted = new QWidget(holder);
    auto *grantedRow = new QHBoxLayout(granted);
    grantedRow->setContentsMargins(0, 0, 0, 0);
    grantedRow->setSpacing(6);
    auto *check = new QLabel(granted);
    check->setObjectName(u"grantedMark"_s);
    grantedRow->addWidget(check);
    grantedRow->addWidget(SheetParts::label(SettingsWindow::tr("Verildi"), TextStyle::body, false, false));
    auto *ask = new QPushButton(SettingsWindow::tr("İzin ver…"), holder);
    ask->setAccessibleDescription(label);
    QObject::connect(ask, &QPushButton::clicked, holder, [permission] { PermissionWindow::show(permission); });
    holder->addWidget(granted);
    holder->addWidget(ask);
    holder->setCurrentIndex(Permissions::granted(permission) ? 0 : 1);
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    holder->setProperty("permission", Permissions::rawValue(permission));
    return holder;
}

} // namespace

SettingsWindow::SettingsWindow(Store &store, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_hooks(std::move(hooks))
{
    setWindowTitle(tr("Ayarlar"));
    setFixedSize(780, 480);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header band.
    auto *band = new Filled(&DS::band, this);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(24, 16, 24, 16);
    bandRow->setSpacing(0);
    auto *bandIcon = new QLabel(band);
    bandIcon->setObjectName(u"bandIcon"_s);
    bandIcon->setFixedSize(28, 40);
    bandIcon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bandRow->addWidget(bandIcon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(tr("Ayarlar"), band);
    title->setFont(DS::font(DS::Text::title3, QFont::DemiBold, font()));
    titles->addWidget(title);
    auto *subtitle = new MiddleElidedLabel(u"Quillmint "_s + QCoreApplication::applicationVersion(), band);
    subtitle->setObjectName(u"bandSubtitle"_s);
    subtitle->setFont(SheetParts::font(TextStyle::callout, QApplication::font()));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(subtitle);
    bandRow->addLayout(titles, 1);
    column->addWidget(band);
    auto *hairline = new Filled(&DS::hairline, this);
    hairline->setFixedHeight(1);
    column->addWidget(hairline);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    auto *menu = new Filled(&DS::band, this);
    menu->setFixedWidth(180);
    auto *menuColumn = new QVBoxLayout(menu);
    menuColumn->setContentsMargins(12, 12, 12, 12);
    menuColumn->setSpacing(2);
    auto *group = new QButtonGroup(this);
    const QList<std::pair<QString, QString>> items {{u"emblem-system"_s, tr("Genel")},
        {u"security-high"_s, tr("Güvenlik")}, {u"drive-harddisk"_s, tr("Veri")}, {u"help-about"_s, tr("Hakkında")}};
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new SideMenuButton(items.at(i).first, items.at(i).second, menu);
        group->addButton(button, int(i));
        menuColumn->addWidget(button);
        m_menu.append(button);
    }
    menuColumn->addStretch();
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { showPane(Pane(id)); });
    body->addWidget(menu);
    auto *divider = new Filled(&DS::hairline, this);
    divider->setFixedWidth(1);
    body->addWidget(divider);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(scrolling(generalPane()));
    m_stack->addWidget(scrolling(securityPane()));
    m_stack->addWidget(scrolling(dataPane()));
    m_stack->addWidget(scrolling(aboutPane()));
    body->addWidget(m_stack, 1);
    column->addLayout(body, 1);

    showStoredPane();
    tintIcons();
}

void SettingsWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), DS::of(palette()).canvas);
}

void SettingsWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        tintIcons();
    QWidget::changeEvent(event);
}

void SettingsWindow::tintIcons()
{
    const DS &ds = DS::of(palette());
    if (auto *icon = findChild<QLabel *>(u"bandIcon"_s))
        icon->setPixmap(Icons::tinted(u"emblem-system"_s, ds.label).pixmap(18, 18));
    for (auto *check : findChildren<QLabel *>(u"grantedMark"_s))
        check->setPixmap(Icons::tinted(u"emblem-ok"_s, ds.up).pixmap(16, 16));
}

QString SettingsWindow::rawValue(Pane pane)
{
    // Stored untranslated: the health sheet writes the same names.
    switch (pane) {
    case Pane::security:
        return u"Güvenlik"_s;
    case Pane::data:
        return u"Veri"_s;
    case Pane::about:
        return u"Hakkında"_s;
    case Pane::general:
        break;
    }
    return u"Genel"_s;
}

void SettingsWindow::showPane(Pane pane)
{
    m_pane = pane;
    m_stack->setCurrentIndex(int(pane));
    selectMenuEntry();
    appSettings().setValue(u"settingsPane"_s, rawValue(pane));
}

void SettingsWindow::selectMenuEntry()
{
    QAbstractButton *entry = m_menu.at(int(m_pane));
    entry->setChecked(true);
    // The keyboard starts at the shown pane's entry, and comes back to it with Tab; the arrows go
    // through the others.
    if (!isVisible() || m_menu.contains(focusWidget()))
        entry->setFocus();
}

void SettingsWindow::showStoredPane()
{
    const QString stored = appSettings().value(u"settingsPane"_s).toString();
    Pane pane = Pane::general;
    for (Pane candidate : {Pane::general, Pane::security, Pane::data, Pane::about})
        if (rawValue(candidate) == stored)
            pane = candidate;
    m_pane = pane;
    m_stack->setCurrentIndex(int(pane));
    selectMenuEntry();
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    // The session may have changed since the window was made (a portal installed, another session),
    // and the typing portal is asked what it offers only now.
    m_store.prepareTyping();
    showPermissions();
    if (!m_permissionCheck.isActive()) {
        m_permissionCheck.setInterval(1000);
        connect(&m_permissionCheck, &QTimer::timeout, this, &SettingsWindow::showPermissions, Qt::UniqueConnection);
        m_permissionCheck.start();
    }
    QWidget::showEvent(event);
}

void SettingsWindow::hideEvent(QHideEvent *event)
{
    m_permissionCheck.stop();
    QWidget::hideEvent(event);
}

void SettingsWindow::showPermissions()
{
    for (auto *state : findChildren<QStackedWidget *>()) {
        const QVariant permission = state->property("permission");
        if (permission.isValid())
            state->setCurrentIndex(
                Permissions::granted(
                    permission.toString() == u"screen"_s ? Permission::screen : Permission::accessibility)
                    ? 0
                    : 1);
    }
}

QWidget *SettingsWindow::generalPane()
{
    auto *content = new QWidget;
    auto *pane = new QVBoxLayout(content);
    pane->setContentsMargins(20, 16, 20, 20);
    pane->setSpacing(10);
    const DS &ds = DS::of(palette());

    // Language and appearance.
    auto *looks = new FormSection(QString(), pane);
    auto *language = new QComboBox(looks);
    for (AppLanguage choice : {AppLanguage::system, AppLanguage::en, AppLanguage::tr, AppLanguage::es})
        language->addItem(AppLanguages::label(choice), int(choice));
    const AppLanguage initial = AppLanguages::selected();
    language->setCurrentIndex(language->findData(int(initial)));
    looks->row(tr("Dil"), language);
    auto *relaunchRow = new QWidget(looks);
    auto *relaunchLine = new QHBoxLayout(relaunchRow);
    relaunchLine->setContentsMargins(0, 0, 0, 0);
    relaunchLine->addWidget(
        SheetParts::label(tr("Yeni dil, uygulama yeniden açılınca geçerli olur."), TextStyle::callout, true));
    auto *relaunch = new QPushButton(tr("Yeniden aç"), relaunchRow);
    relaunch->setEnabled(bool(m_hooks.relaunch));
    connect(relaunch, &QPushButton::clicked, this, [this] {
        if (m_hooks.relaunch)
            m_hooks.relaunch();
    });
    relaunchLine->addWidget(relaunch);
    relaunchRow->setVisible(false);
    looks->add(relaunchRow);
    connect(language, &QComboBox::currentIndexChanged, this, [language, relaunchRow, initial] {
        const auto choice = AppLanguage(language->currentData().toInt());
        AppLanguages::select(choice);
        relaunchRow->setVisible(choice != initial);
    });

    auto *themes = new QWidget(looks);
    auto *themeRow = new QHBoxLayout(themes);
    themeRow->setContentsMargins(0, 0, 0, 0);
    themeRow->setSpacing(0);
    auto *themeGroup = new QButtonGroup(themes);
    for (AppTheme theme : {AppTheme::system, AppTheme::light, AppTheme::dark}) {
        auto *button = new QPushButton(ThemeController::label(theme), themes);
        button->setCheckable(true);
        button->setChecked(ThemeController::current() == theme);
        themeGroup->addButton(button, int(theme));
        themeRow->addWidget(button);
    }
    // The chosen segment in the brand colour, so it reads as chosen in light and dark alike.
    const auto markChosen = [themeGroup] {
        for (QAbstractButton *button : themeGroup->buttons()) {
            QPalette colours = QApplication::palette();
            if (button->isChecked()) {
                colours.setColor(QPalette::Button, Brand::of(colours).primary);
                colours.setColor(QPalette::ButtonText, Qt::white);
            }
            button->setPalette(colours);
        }
    };
    markChosen();
    connect(themeGroup, &QButtonGroup::idToggled, this, markChosen);
    connect(&ThemeController::instance(), &ThemeController::appearanceChanged, themes, markChosen);
    connect(themeGroup, &QButtonGroup::idClicked, this, [](int id) {
        ThemeController::setCurrent(AppTheme(id));
        ThemeController::instance().apply();
    });
    looks->row(tr("Görünüm"), themes);

    // The shortcut and typing.
    auto *keys = new FormSection(QString(), pane);
    QWidget *recorder = m_hooks.shortcutRecorder ? m_hooks.shortcutRecorder(keys) : nullptr;
    if (!recorder) {
        auto *text = new QLabel(keys);
        const auto show = [this, text] {
            text->setText(m_store.prefs().shortcut ? m_store.prefs().shortcut->display() : tr("Kısayol yok"));
        };
        show();
        connect(&m_store, &Store::shortcutChanged, text, show);
        recorder = text;
    }
    keys->row(tr("Arama paneli"), recorder);
    QLabel *taken = coloured(
        SheetParts::label(tr("Bu kısayolu başka bir uygulama kullanıyor. Başka bir kısayol seç."), TextStyle::callout),
        ds.down);
    taken->setVisible(m_store.shortcutTaken());
    connect(
        &m_store, &Store::shortcutTakenChanged, taken, [this, taken] { taken->setVisible(m_store.shortcutTaken()); });
    keys->add(taken);
    // Where the desktop holds the keys (Wayland) it may choose others than asked, or offer none.
    QLabel *desktop = SheetParts::label(QString(), TextStyle::callout, true);
    auto *searchCommand = new QLabel(u"quillmint 'quillmint://search'"_s, keys);
    searchCommand->setObjectName(u"searchCommand"_s);
    searchCommand->setFont(DS::monospaceFont(12));
    searchCommand->setTextInteractionFlags(Qt::TextSelectableByMouse);
    desktop->setObjectName(u"desktopShortcut"_s);
    const auto showDesktop = [this, desktop, searchCommand] {
        const bool chosen = m_store.prefs().shortcut.has_value();
        QString text;
        bool command = false;
        switch (m_store.shortcutService()) {
        case Store::ShortcutService::held:
            if (chosen && !m_store.shortcutAssigned().isEmpty())
                text = tr("Masaüstünün atadığı tuşlar: %1").arg(m_store.shortcutAssigned());
            break;
        case Store::ShortcutService::waiting:
            if (chosen)
                text = tr("Masaüstünün onayı bekleniyor.");
            break;
        case Store::ShortcutService::missing:
            text = tr("Bu masaüstü uygulamalara genel kısayol vermiyor. Masaüstünün klavye ayarlarında bu komuta bir "
                      "kısayol ata:");
            command = true;
            break;
        case Store::ShortcutService::declined:
            if (chosen) {
                text = tr("Masaüstü kısayolu tanımlamadı. Masaüstünün klavye ayarlarında bu komuta bir kısayol ata:");
                command = true;
            }
            break;
        }
        desktop->setText(text);
        desktop->setVisible(!text.isEmpty());
        searchCommand->setVisible(command);
    };
    showDesktop();
    connect(&m_store, &Store::shortcutServiceChanged, desktop, showDesktop);
    connect(&m_store, &Store::shortcutChanged, desktop, showDesktop);
    keys->add(desktop);
    keys->add(searchCommand);
    QComboBox *returnKey = picker(
        {{0, tr("Kodu kopyalar")}, {1, tr("Kodu öndeki uygulamaya yazar")}}, m_store.prefs().typeDirectly, keys);
    connect(returnKey, &QComboBox::currentIndexChanged, this, [this, returnKey] {
        Preferences prefs = m_store.prefs();
        prefs.typeDirectly = returnKey->currentData().toInt() == 1;
        m_store.setPrefs(prefs);
    });
    connect(&m_store, &Store::prefsChanged, returnKey,
        [this, returnKey] { selectValue(returnKey, m_store.prefs().typeDirectly ? 1 : 0); });
    keys->row(tr("↩ tuşu"), returnKey);
    keys->note(
        tr("Alt+↩ diğer işlemi yapar. Kod yazmak için Erişilebilirlik izni gerekir; Quillmint yazdıklarını okumaz."));
    for (const auto &[permission, label] : {std::pair {Permission::accessibility, tr("Erişilebilirlik izni")},
             std::pair {Permission::screen, tr("Ekran Kaydı izni")}})
        keys->row(label, permissionState(permission, label, keys));
    keys->note(tr("Ekran yalnız QR taramaya bastığında okunur."));

    // The address commands, for desktop shortcuts and scripts.
    auto *commands = new FormSection(tr("Kısayollar ve betikler"), pane);
    const QList<std::pair<QString, QString>> examples {{tr("Kodu kopyala"), u"quillmint://copy?account=github"_s},
        {tr("Kodu yaz"), u"quillmint://type?account=github"_s}, {tr("QR tara"), u"quillmint://scan"_s}};
    for (const auto &[label, example] : examples) {
        auto *value = new QLabel(example, commands);
        value->setFont(DS::monospaceFont(12));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        commands->row(label, value);
    }
    commands->note(tr("Masaüstü kısayollarında ya da betiklerde \"quillmint URL\" komutuyla kullan. account: sağlayıcı "
                      "ya da hesap adının bir parçası."));

    // Start at login and the background notice.
    auto *launch = new FormSection(QString(), pane);
    auto *login = new QCheckBox(tr("Oturum açılınca Quillmint'i başlat"), launch);
    login->setChecked(Autostart::enabled());
    launch->add(login);
    auto *loginError = coloured(SheetParts::label(QString(), TextStyle::callout), ds.down);
    loginError->setVisible(false);
    launch->add(loginError);
    connect(login, &QCheckBox::toggled, this, [this, loginError](bool on) {
        const std::optional<QString> error = Autostart::setEnabled(on, m_hooks.program);
        loginError->setText(error.value_or(QString()));
        loginError->setVisible(error.has_value());
    });
    auto *notice = new QCheckBox(tr("Pencere kapanınca sistem tepsisi bildirimini göster"), launch);
    notice->setChecked(!appSettings().value(u"backgroundNoticeMuted"_s, false).toBool());
    connect(
        notice, &QCheckBox::toggled, this, [](bool on) { appSettings().setValue(u"backgroundNoticeMuted"_s, !on); });
    launch->add(notice);

    if (m_hooks.updateSection) {
        if (QWidget *updates = m_hooks.updateSection(content))
            pane->addWidget(updates);
    }
    pane->addStretch();
    return content;
}

QWidget *SettingsWindow::securityPane()
{
    auto *content = new QWidget;
    auto *pane = new QVBoxLayout(content);
    pane->setContentsMargins(20, 16, 20, 20);
    pane->setSpacing(10);
    const bool fingerprint = m_hooks.fingerprint && m_hooks.fingerprint();

    auto *lockSection = new FormSection(QString(), pane);
    auto *lock = new QCheckBox(LockedView::switchText(fingerprint), lockSection);
    lock->setChecked(m_store.prefs().lockEnabled);
    lockSection->add(lock);
    QComboBox *idle = picker({{0, tr("Yalnız uyku ve ekran kilidinde")}, {1, tr("%1 dk").arg(1)},
                                 {5, tr("%1 dk").arg(5)}, {15, tr("%1 dk").arg(15)}, {60, tr("%1 dk").arg(60)}},
        m_store.prefs().lockAfterMinutes, lockSection);
    idle->setEnabled(m_store.prefs().lockEnabled);
    lockSection->row(tr("Hareketsizlikten sonra kilitlen"), idle);
    lockSection->note(LockedView::settingsNote());
    // The switch changes the preference only once the owner confirmed it; until then it shows the old value.
    connect(lock, &QCheckBox::clicked, this, [this, lock](bool on) {
        {
            const QSignalBlocker blocker(lock);
            lock->setChecked(m_store.prefs().lockEnabled);
        }
        if (!m_hooks.confirmOwner)
            return;
        QPointer<QCheckBox> guard(lock);
        m_hooks.confirmOwner(on ? tr("kilidi açmak") : tr("kilidi kapatmak"), [this, guard, on](bool confirmed) {
            if (!confirmed || !guard)
                return;
            Preferences prefs = m_store.prefs();
            prefs.lockEnabled = on;
            m_store.setPrefs(prefs);
        });
    });
    connect(idle, &QComboBox::currentIndexChanged, this, [this, idle] {
        Preferences prefs = m_store.prefs();
        prefs.lockAfterMinutes = idle->currentData().toLongLong();
        m_store.setPrefs(prefs);
    });

    auto *clipboard = new FormSection(QString(), pane);
    QComboBox *clear = picker({{0, tr("Silme")}, {15, tr("%1 sn sonra").arg(15)}, {30, tr("%1 sn sonra").arg(30)},
                                  {60, tr("%1 sn sonra").arg(60)}, {120, tr("%1 sn sonra").arg(120)}},
        m_store.prefs().clearClipboardAfter, clipboard);
    clipboard->row(tr("Kopyalanan kodu panodan sil"), clear);
    const bool clearsInBackground = systemClipboardClearsInBackground();
    if (!clearsInBackground) {
        clipboard->note(tr("Bu masaüstü arka plandaki uygulamaların panoyu silmesine izin vermiyor; kopyalanan kod, "
                           "yerine başka bir şey kopyalanana dek panoda kalır."));
    }
    clipboard->note(tr("Kod pano yöneticilerine gizli olarak işaretlenir; çoğu onu kaydetmez."));
    connect(clear, &QComboBox::currentIndexChanged, this, [this, clear] {
        Preferences prefs = m_store.prefs();
        prefs.clearClipboardAfter = clear->currentData().toLongLong();
        m_store.setPrefs(prefs);
    });
    auto *onPaste = new QCheckBox(tr("İlk yapıştırmadan sonra panodan sil"), clipboard);
    onPaste->setChecked(m_store.prefs().clearOnPaste);
    clipboard->add(onPaste);
    // Where the paste shows as the clipboard being read, no key is looked at and no permission needed;
    // where nothing can clear the clipboard from the background, the note above already says so.
    const bool pasteKeys = systemPasteWatchSeesKeys();
    if (pasteKeys) {
        clipboard->note(
            tr("Kod kopyalandıktan sonra kısa süre yalnız Ctrl+V'ye basılıp basılmadığına bakılır. Başka tuş "
               "kaydedilmez. Erişilebilirlik izni gerekir."));
    } else if (clearsInBackground) {
        clipboard->note(tr("Kod, başka bir uygulama onu panodan ilk aldığında silinir. Hiçbir tuşa bakılmaz, izin "
                           "gerekmez."));
    }
    connect(onPaste, &QCheckBox::toggled, this, [this, pasteKeys](bool on) {
        Preferences prefs = m_store.prefs();
        prefs.clearOnPaste = on;
        m_store.setPrefs(prefs);
        if (on && pasteKeys && !Permissions::granted(Permission::accessibility))
            PermissionWindow::show(Permission::accessibility);
    });

    connect(&m_store, &Store::prefsChanged, content, [this, lock, idle, clear, onPaste] {
        const Preferences &prefs = m_store.prefs();
        {
            const QSignalBlocker blocker(lock);
            lock->setChecked(prefs.lockEnabled);
        }
        idle->setEnabled(prefs.lockEnabled);
        selectValue(idle, prefs.lockAfterMinutes);
        selectValue(clear, prefs.clearClipboardAfter);
        const QSignalBlocker blocker(onPaste);
        onPaste->setChecked(prefs.clearOnPaste);
    });
    pane->addStretch();
    return content;
}

QWidget *SettingsWindow::dataPane()
{
    auto *content = new QWidget;
    auto *pane = new QVBoxLayout(content);
    pane->setContentsMargins(20, 16, 20, 20);
    pane->setSpacing(10);

    auto *storage = new FormSection(QString(), pane);
    storage->note(tr("2FA anahtarları bu bilgisayarın anahtarlığında, hesap adları ~/.local/share/Quillmint klasöründe "
                     "durur. Hiçbir sunucuya gönderilmez, buluta yüklenmez."));
    auto *reveal = new QPushButton(tr("Klasörü dosya yöneticisinde göster"), storage);
    connect(reveal, &QPushButton::clicked, this,
        [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_store.dataDir())); });
    storage->row(QString(), reveal);

    auto *backup = new FormSection(tr("Şifreli yedek"), pane);
    backup->note(tr("Bilgisayarın kaybolursa hesaplarına ulaşmak için yedek al. Dosya parolayla şifrelenir; parolayı "
                    "unutursan açılamaz."));
    auto *password = new QLineEdit(backup);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(tr("Parola"));
    password->setAccessibleName(tr("Parola"));
    auto *repeat = new QLineEdit(backup);
    repeat->setEchoMode(QLineEdit::Password);
    repeat->setPlaceholderText(tr("Parola (tekrar)"));
    repeat->setAccessibleName(tr("Parola (tekrar)"));
    backup->add(password);
    backup->add(repeat);
    auto *hint = SheetParts::label(QString(), TextStyle::caption, false, false);
    hint->setObjectName(u"backupHint"_s);
    backup->add(hint);
    auto *save = new QPushButton(tr("Yedeği kaydet…"), backup);
    save->setObjectName(u"saveBackup"_s);
    backup->row(QString(), save);
    backup->note(tr("Geri yüklemek için: İçe aktar › Dosya seç."));

    auto *transfer = new FormSection(tr("Başka uygulamaya taşı"), pane);
    transfer->note(tr("Hesapları Google Authenticator'a ve aktarım kodlarını okuyan başka uygulamalara QR koduyla "
                      "aktar."));
    auto *toPhone = new QPushButton(tr("Telefona aktar…"), transfer);
    toPhone->setObjectName(u"transferToPhone"_s);
    transfer->row(QString(), toPhone);
    auto *links = new QPushButton(tr("Bağlantılar olarak dışa aktar…"), transfer);
    links->setObjectName(u"exportLinks"_s);
    transfer->row(QString(), links);
    transfer->note(tr("Dikkat: bağlantı dosyası her anahtarı şifresiz taşır; dosyayı okuyabilen herkes kodlarını "
                      "üretebilir. Aktarım bitince dosyayı sil."));
    const auto refreshTransfer = [this, toPhone, links] {
        toPhone->setEnabled(!m_store.allParsed().isEmpty());
        links->setEnabled(!m_store.allParsed().isEmpty());
    };
    connect(&m_store, &Store::accountsChanged, this, refreshTransfer);
    connect(&m_store, &Store::secretsChanged, this, refreshTransfer);
    refreshTransfer();
    connect(toPhone, &QPushButton::clicked, this, [this] {
        if (!m_hooks.confirmOwner)
            return;
        m_hooks.confirmOwner(tr("hesapları telefona aktarmak"), [this](bool confirmed) {
            if (!confirmed)
                return;
            auto *sheet = new TransferSheet(m_store.allParsed(), this);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
    });
    connect(links, &QPushButton::clicked, this, [this] {
        if (!m_hooks.confirmOwner)
            return;
        m_hooks.confirmOwner(tr("bağlantıları dışa aktarmak"), [this](bool confirmed) {
            if (!confirmed)
                return;
            const QString path = QFileDialog::getSaveFileName(
                this, tr("Bağlantıları şifresiz kaydet…"), QDir::home().filePath(tr("Quillmint bağlantıları.txt")));
            if (!path.isEmpty())
                (void)m_store.exportLinks(path); // the toast tells the outcome
        });
    });

    const auto refresh = [this, password, repeat, hint, save] {
        const Backup::PasswordForm form {password->text(), repeat->text(), m_store.accounts().size()};
        hint->setText(form.hintText());
        hint->setVisible(!hint->text().isEmpty());
        const DS &ds = DS::of(palette());
        QPalette colours = hint->palette();
        colours.setColor(
            QPalette::WindowText, form.hint() == Backup::PasswordForm::Hint::mismatch ? ds.down : ds.secondaryLabel);
        hint->setPalette(colours);
        save->setEnabled(form.canSave() && !save->property("busy").toBool());
    };
    connect(password, &QLineEdit::textChanged, this, refresh);
    connect(repeat, &QLineEdit::textChanged, this, refresh);
    connect(&m_store, &Store::accountsChanged, this, refresh);
    refresh();

    connect(save, &QPushButton::clicked, this, [this, password, repeat, save, refresh] {
        if (!m_hooks.confirmOwner)
            return;
        m_hooks.confirmOwner(tr("yedek almak"), [this, password, repeat, save, refresh](bool confirmed) {
            if (!confirmed)
                return; // the fields keep what was typed
            QString secret = password->text();
            password->clear();
            repeat->clear();
            const QString path = QFileDialog::getSaveFileName(
                this, tr("Yedeği kaydet…"), QDir::home().filePath(m_store.suggestedBackupFileName()));
            if (path.isEmpty())
                return;
            save->setProperty("busy", true);
            refresh();
            QPointer<QPushButton> guard(save);
            m_store.exportBackupInBackground(secret, path, [guard, refresh](const std::optional<QString> &) {
                if (!guard)
                    return;
                guard->setProperty("busy", false);
                refresh();
            });
        });
    });
    pane->addStretch();
    return content;
}

QWidget *SettingsWindow::aboutPane()
{
    if (m_hooks.about) {
        if (QWidget *about = m_hooks.about(nullptr))
            return about;
    }
    auto *content = new QWidget;
    auto *pane = new QVBoxLayout(content);
    pane->addWidget(SheetParts::label(u"Quillmint "_s + QCoreApplication::applicationVersion()));
    pane->addStretch();
    return content;
}
