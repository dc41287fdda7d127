#include "ui/shortcutrecorder.h"

#include "core/shortcut.h"
#include "store/store.h"
#include "system/hotkeycenter.h"
#include "system/keycodes.h"
#include "ui/ds.h"
#include "ui/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize buttonSize {120, 24};
constexpr int buttonRadius = 6;
constexpr int escapeKeyCode = 53;

QString rgba(const QColor &color)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

} // namespace

ShortcutRecorder::ShortcutRecorder(Store &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_button(new QPushButton(this))
    , m_remove(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_button->setObjectName(u"recordButton"_s);
    m_button->setFixedSize(buttonSize);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_store.recording())
            stop();
        else
            start();
    });
    row->addWidget(m_button);

    m_remove->setObjectName(u"removeShortcut"_s);
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(tr("Kısayolu kaldır"));
    m_remove->setAccessibleName(m_remove->toolTip());
    connect(m_remove, &QToolButton::clicked, this, [this] {
        Preferences prefs = m_store.prefs();
        prefs.shortcut.reset();
        m_store.setPrefs(prefs);
    });
    row->addWidget(m_remove);
    row->addStretch();

    connect(&m_store, &Store::recordingChanged, this, &ShortcutRecorder::refresh);
    connect(&m_store, &Store::shortcutChanged, this, &ShortcutRecorder::refresh);
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    stop();
}

void ShortcutRecorder::start()
{
    HotkeyCenter::shared().unregisterAll();
    m_store.setRecording(true);
    grabKeyboard();
    m_grabbing = true;
}

void ShortcutRecorder::stop()
{
    if (m_grabbing) {
        releaseKeyboard();
        m_grabbing = false;
    }
    if (m_store.recording()) {
        m_store.setRecording(false);
        m_store.registerHotkey();
    }
}

bool ShortcutRecorder::event(QEvent *event)
{
    // Every key belongs to the recording: no menu or window shortcut may take it first.
    if (event->type() == QEvent::ShortcutOverride && m_grabbing) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ShortcutRecorder::keyPressEvent(QKeyEvent *event)
{
    if (!m_grabbing) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The key's position, as stored; keys a Mac keyboard does not have cannot be stored.
    const std::optional<quint32> keyCode = KeyCodes::toMac(event->nativeScanCode());
    if (!keyCode)
        return;
    if (*keyCode == escapeKeyCode) {
        stop();
        return;
    }
    const std::optional<Shortcut> shortcut = Shortcut::fromKey(*keyCode, event->modifiers());
    if (!shortcut)
        return;
    Preferences prefs = m_store.prefs();
    prefs.shortcut = shortcut;
    m_store.setPrefs(prefs);
    stop();
}

void ShortcutRecorder::hideEvent(QHideEvent *event)
{
    stop();
    QWidget::hideEvent(event);
}

void ShortcutRecorder::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}

void ShortcutRecorder::refresh()
{
    const DS &ds = DS::of(palette());
    const QFont callout = DS::font(DS::Text::callout);
    const std::optional<Shortcut> &shortcut = m_store.prefs().shortcut;
    QColor text;
    QColor background;
    if (m_store.recording()) {
        const QColor primary = Brand::of(palette()).primary;
        m_button->setText(tr("Tuşlara bas…"));
        m_button->setFont(callout);
        text = primary;
        background = primary;
        background.setAlphaF(0.1);
    } else {
        if (shortcut) {
            m_button->setText(shortcut->display());
            QFont mono = DS::monospaceFont(callout.pixelSize());
            mono.setWeight(QFont::Normal);
            m_button->setFont(mono);
            text = ds.label;
        } else {
            m_button->setText(tr("Kısayol yok"));
            m_button->setFont(callout);
            text = ds.secondaryLabel;
        }
        background = ds.label;
        background.setAlphaF(0.05);
    }
    // Read with what it is for: the keys alone, or "Kısayol yok", say nothing of that.
    m_button->setAccessibleName(tr("Arama paneli kısayolu: %1").arg(m_button->text()));
    m_button->setStyleSheet(
        u"QPushButton { border: none; border-radius: %1px; padding: 0 6px; color: %2; background: %3; }"_s
            .arg(buttonRadius)
            .arg(rgba(text), rgba(background)));

    const QIcon icon = Icons::tinted(u"edit-clear"_s, ds.secondaryLabel);
    m_remove->setIcon(icon);
    m_remove->setText(icon.isNull() ? u"×"_s : QString());
    m_remove->setVisible(shortcut.has_value());
}
