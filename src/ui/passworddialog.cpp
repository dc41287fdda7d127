#include "ui/passworddialog.h"

#include "ui/ds.h"
#include "ui/icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PasswordDialog::PasswordDialog(const QString &reason, Check check, QWidget *parent, std::shared_ptr<Failures> failures)
    : QDialog(parent)
    , m_check(std::move(check))
    , m_failures(failures ? std::move(failures) : std::make_shared<Failures>())
{
    setObjectName(u"passwordDialog"_s);
    setWindowTitle(u"Quillmint"_s);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        Icons::tinted(u"dialog-password"_s, Brand::of(palette()).primary).pixmap(QSize(32, 32), devicePixelRatioF()));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *why = new QLabel(tr("Quillmint %1 istiyor.").arg(reason), this);
    why->setObjectName(u"reason"_s);
    why->setFont(DS::font(DS::Text::body, QFont::DemiBold));
    why->setWordWrap(true);
    texts->addWidget(why);
    auto *how = new QLabel(tr("Devam etmek için oturum parolanı gir."), this);
    how->setFont(DS::font(DS::Text::caption));
    how->setForegroundRole(QPalette::PlaceholderText);
    how->setWordWrap(true);
    texts->addWidget(how);
    top->addLayout(texts, 1);
    column->addLayout(top);

    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("Parola"));
    m_password->setAccessibleName(m_password->placeholderText());
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    column->addWidget(m_password);

    m_error = new QLabel(this);
    m_error->setFont(DS::font(DS::Text::caption));
    QPalette warning = m_error->palette();
    warning.setColor(QPalette::WindowText, DS::of(palette()).down);
    m_error->setPalette(warning);
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Vazgeç"), QDialogButtonBox::RejectRole);
    m_confirm = buttons->addButton(tr("Tamam"), QDialogButtonBox::AcceptRole);
    m_confirm->setDefault(true);
    m_confirm->setEnabled(false);
    column->addWidget(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &PasswordDialog::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &PasswordDialog::submit);
    connect(m_password, &QLineEdit::textChanged, this, &PasswordDialog::updateConfirm);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &PasswordDialog::updateConfirm);
    // A prompt opened again right after a wrong answer still waits out that answer's delay.
    if (!m_failures->nextTry.hasExpired())
        m_wait.start(std::chrono::milliseconds(m_failures->nextTry.remainingTime()));

    setMinimumWidth(360);
    m_password->setFocus();
}

std::chrono::milliseconds PasswordDialog::retryDelay(int failures)
{
    if (failures <= 0)
        return std::chrono::milliseconds(0);
    const std::chrono::milliseconds longest = longestWait;
    // Past five doublings the wait is at its longest anyway; the shift stays small.
    const std::chrono::milliseconds grown(qint64(1000) << std::min(failures - 1, 5));
    return std::min(grown, longest);
}

void PasswordDialog::updateConfirm()
{
    m_confirm->setEnabled(!m_busy && !waiting() && !m_password->text().isEmpty());
}

void PasswordDialog::setBusy(bool busy)
{
    m_busy = busy;
    // Read-only rather than disabled: a disabled field hands the focus on to "Vazgeç", and the
    // Return that started the check would then cancel the dialog.
    m_password->setReadOnly(busy);
    updateConfirm();
    m_confirm->setText(busy ? tr("Denetleniyor…") : tr("Tamam"));
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void PasswordDialog::waitForNextTry()
{
    ++m_failures->count;
    const std::chrono::milliseconds delay = retryDelay(m_failures->count);
    m_failures->nextTry.setRemainingTime(delay);
    m_wait.start(delay);
    updateConfirm();
}

void PasswordDialog::keyPressEvent(QKeyEvent *event)
{
    // Return always means "check this password", wherever the focus is and whatever button the
    // dialog would take as its default meanwhile; "Vazgeç" answers Escape or its own click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PasswordDialog::submit()
{
    if (m_busy || waiting() || m_password->text().isEmpty() || !m_check)
        return;
    // The field lets go of its text, so the checker holds the only copy and can wipe it.
    QString password = m_password->text();
    m_password->clear();
    m_error->hide();
    setBusy(true);
    QPointer<PasswordDialog> self(this);
    m_check(std::move(password), this, [self](bool ok) {
        if (!self || !self->isVisible())
            return;
        self->setBusy(false);
        if (ok) {
            self->m_failures->count = 0;
            self->accept();
            return;
        }
        self->waitForNextTry();
        self->m_error->setText(tr("Parola yanlış. Yeniden dene."));
        self->m_error->show();
        // Grown to fit the line: without a window manager nothing else resizes the window, and its
        // wrapped reason would be squeezed instead.
        self->adjustSize();
        self->m_password->setFocus();
    });
}

PasswordPrompt::PasswordPrompt(PasswordDialog::Check check)
    : m_check(std::move(check))
{ }

void PasswordPrompt::authenticate(const QString &reason, std::function<void(bool)> done)
{
    // Above every window: it may come from the tray panel or an address command with no window open.
    auto *dialog = new PasswordDialog(reason, m_check, nullptr, m_failures);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int result) {
        if (done)
            done(result == QDialog::Accepted);
    });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}
