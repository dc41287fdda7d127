#include "demo/snapshot.h"

#include "core/base32.h"
#include "store/store.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct DemoAccount {
    const char16_t *issuer;
    const char16_t *name;
    const char *key;
};

// Reserved example domains only; the keys are fixed so the pictures are the same from run to run.
constexpr DemoAccount demoAccounts[] {
    {u"GitHub", u"deniz@example.com", "JBSWY3DPEHPK3PXP"},
    {u"Google", u"deniz.demo@example.org", "GEZDGNBVGY3TQOJQ"},
    {u"Microsoft", u"deniz@work.example", "MFRGGZDFMZTWQ2LK"},
    {u"AWS", u"prod-root", "KRSXG5BAMFRGGZDF"},
    {u"Cloudflare", u"ops@example.net", "NBSWY3DPO5XXE3DE"},
    {u"Stripe", u"finance@example.net", "ONSWG4TFOQQHEZLT"},
    {u"Dropbox", u"deniz@example.com", "MZXW6YTBOI2DKNRX"},
    {u"Slack", u"Deniz \u00b7 Ferrowick", "OBQXG43XN5ZGIZLS"},
};

struct Section {
    const char *rawValue;
    std::optional<MainSheet> sheet;
};
constexpr Section sections[] {
    {"accounts", std::nullopt},
    {"manual", MainSheet::manual},
    {"importing", MainSheet::importing},
};

/// Renders the window at twice its size, with the sheet on screen laid over its top centre as a
/// sheet hangs from the title bar.
QImage capture(MainWindow &window)
{
    QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    window.render(&image);
    if (QDialog *sheet = window.currentSheet(); sheet && sheet->isVisible()) {
        QImage over(sheet->size() * 2, QImage::Format_ARGB32_Premultiplied);
        over.setDevicePixelRatio(2);
        over.fill(Qt::transparent);
        sheet->render(&over);
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(), window.size()), QColor(0, 0, 0, 40));
        const int top = window.centralWidget() ? window.centralWidget()->geometry().top() : 0;
        painter.drawImage(QPoint(std::max(0, (window.width() - sheet->width()) / 2), top), over);
    }
    return image;
}

class Run : public QObject {
public:
    Run(MainWindow &window, Store &store)
        : m_window(window)
        , m_store(store)
        , m_folder(qEnvironmentVariable("QUILLMINT_SNAPSHOT"))
    {
        QDir().mkpath(m_folder.isEmpty() ? u"."_s : m_folder);
    }

    void start() { waitForWindow(40); }

private:
    void after(int milliseconds, std::function<void()> step)
    {
        QTimer::singleShot(milliseconds, this, std::move(step));
    }

    void waitForWindow(int polls)
    {
        if (m_window.isVisible()) {
            section(0);
            return;
        }
        if (polls == 0) {
            finish();
            return;
        }
        after(250, [this, polls] { waitForWindow(polls - 1); });
    }

    void section(int index)
    {
        if (index >= int(std::size(sections))) {
            finish();
            return;
        }
        m_store.setSheet(sections[index].sheet);
        after(700, [this, index] {
            if (!m_window.isVisible()) {
                finish();
                return;
            }
            m_window.resize(int(Snapshot::width()), 780);
            m_window.activateWindow();
            m_window.raise();
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            after(300, [this, index] {
                const QString file = u"%1-%2.png"_s.arg(index + 1, 2, 10, QChar(u'0'))
                                         .arg(QLatin1StringView(sections[index].rawValue));
                (void)capture(m_window).save(QDir(m_folder.isEmpty() ? u"."_s : m_folder).filePath(file), "PNG");
                section(index + 1);
            });
        });
    }

    void finish()
    {
        m_store.setSheet(std::nullopt);
        after(500, [] { QCoreApplication::exit(0); });
    }

    MainWindow &m_window;
    Store &m_store;
    QString m_folder;
};

} // namespace

namespace Snapshot {

bool active()
{
    return qEnvironmentVariableIsSet("QUILLMINT_SNAPSHOT");
}

bool dark()
{
    return qEnvironmentVariableIsSet("QUILLMINT_SNAPSHOT_DARK");
}

double width()
{
    bool ok = false;
    const double value = qEnvironmentVariable("QUILLMINT_SNAPSHOT_WIDTH").toDouble(&ok);
    return ok && value > 0 && value < 100000 ? value : 1200;
}

void loadDemo(Store &store)
{
    const QDateTime launch = QDateTime::currentDateTimeUtc();
    QList<ParsedAccount> accounts;
    int i = 0;
    for (const DemoAccount &demo : demoAccounts) {
        ParsedAccount parsed;
        parsed.account.issuer = QString::fromUtf16(demo.issuer);
        parsed.account.name = QString::fromUtf16(demo.name);
        parsed.account.added = launch.addSecs(-qint64(i++) * 86400);
        if (const std::optional<QByteArray> key = Base32::decode(QString::fromLatin1(demo.key)))
            parsed.secret = *key;
        accounts.append(parsed);
    }
    (void)store.add(accounts);
}

void runIfRequested(MainWindow &window, Store &store)
{
    if (!active())
        return;
    auto *run = new Run(window, store);
    run->setParent(&window);
    QTimer::singleShot(0, run, [run] { run->start(); });
}

} // namespace Snapshot
