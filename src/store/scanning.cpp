// The store's QR scanning operations: one-shot scans of the screens and of image files, and the
// continuous scan that collects a phone's transfer codes one after another.

#include "import/importer.h"
#include "store/store.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QString noCodeOnScreen()
{
    return QCoreApplication::translate(
        "Scan", "Ekranda QR kod bulunamadı. QR kodu görünür hale getir ve yeniden dene.");
}

QString noAccountInCodes()
{
    return QCoreApplication::translate("Scan", "QR kod bir 2FA hesabı içermiyor.");
}

} // namespace

bool Store::canScan() const
{
    return !isDemo() && m_options.scanScreens;
}

void Store::scanScreen()
{
    // Asked for again while one runs (a script opening "scan" in a loop, a key held down): the pictures
    // under way answer for every request, instead of one capture and search of every screen each.
    if (!canScan() || m_screenScanRunning)
        return;
    if (m_options.screenCaptureAllowed && !m_options.screenCaptureAllowed()) {
        if (m_options.askScreenPermission) {
            m_options.askScreenPermission([self = QPointer(this)] {
                if (self)
                    self->scanScreen();
            });
        }
        return;
    }
    m_screenScanRunning = true;
    m_options.scanScreens(*this, [this](QRScanner::Result result) {
        m_screenScanRunning = false;
        switch (result.kind) {
        case QRScanner::Result::Kind::nothing:
            flash(noCodeOnScreen());
            break;
        case QRScanner::Result::Kind::noPermission:
            if (m_options.askScreenPermission)
                m_options.askScreenPermission({});
            break;
        case QRScanner::Result::Kind::found:
            stageQR(result.payloads);
            break;
        }
    });
}

void Store::stageQR(const QStringList &payloads)
{
    const QList<ParsedAccount> accounts = Importer::fromPayloads(payloads);
    if (accounts.isEmpty()) {
        flash(noAccountInCodes());
        return;
    }
    setPending(accounts);
    if (m_options.showMainWindow)
        m_options.showMainWindow();
}

void Store::scanImage(const QStringList &files)
{
    QStringList payloads;
    for (const QString &file : files)
        payloads.append(QRScanner::readFile(file).value_or(QStringList()));
    stageQR(payloads);
}

void Store::startContinuousScan()
{
    if (!canScan() || m_scanning)
        return;
    if (m_options.screenCaptureAllowed && !m_options.screenCaptureAllowed()) {
        if (m_options.askScreenPermission) {
            m_options.askScreenPermission([self = QPointer(this)] {
                if (self)
                    self->startContinuousScan();
            });
        }
        return;
    }
    setScanning(true);
    setPending({});
    if (m_options.showMainWindow)
        m_options.showMainWindow();
    // A loop stopped with "Durdur" may still be in its pause when a new one starts; the number retires it.
    m_scanDeadline = QDateTime::currentDateTimeUtc().addMSecs(m_options.continuousScanLimit.count());
    continuousPass(++m_scanLoop);
}

void Store::continuousPass(quint64 loop)
{
    if (loop != m_scanLoop)
        return;
    if (!m_scanning || QDateTime::currentDateTimeUtc() >= m_scanDeadline) {
        setScanning(false);
        return;
    }
    m_options.scanScreens(*this, [this, loop](QRScanner::Result result) {
        if (loop != m_scanLoop)
            return;
        // A pass that saw nothing, or lost the permission, goes unremarked; the loop goes on.
        if (result.kind == QRScanner::Result::Kind::found)
            collect(result.payloads);
        QTimer::singleShot(
            m_options.continuousScanPause, Qt::PreciseTimer, this, [this, loop] { continuousPass(loop); });
    });
}

void Store::collect(const QStringList &payloads)
{
    QList<ParsedAccount> pending = m_pending;
    const qsizetype before = pending.size();
    for (const ParsedAccount &parsed : Importer::fromPayloads(payloads)) {
        const bool known = std::any_of(pending.begin(), pending.end(), [&](const ParsedAccount &other) {
            return other.secret == parsed.secret && other.account.name == parsed.account.name;
        });
        if (!known)
            pending.append(parsed);
    }
    if (pending.size() != before)
        setPending(pending);
}
