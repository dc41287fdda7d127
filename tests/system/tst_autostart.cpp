#include "../helpers/filesizelimit.h"
#include "system/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestAutostart : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(Autostart::entryPath(), m_config.filePath(u"autostart/com.ferrowick.quillmint.desktop"_s));
    }

    // A disk that fills up while the entry is rewritten leaves the old entry, and says why.
    void failedWriteKeepsTheEntry()
    {
        QCOMPARE(Autostart::setEnabled(true, u"/usr/bin/quillmint"_s), std::nullopt);
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray before = entry.readAll();
        entry.close();
        QVERIFY(before.contains("Exec=\"/usr/bin/quillmint\" --background\n"));
        struct stat info { };
        QVERIFY(::stat(QFile::encodeName(Autostart::entryPath()).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0644));

        std::optional<QString> error;
        {
            // Files of more than 16 bytes cannot be written (EFBIG, as ENOSPC on a full disk).
            const FileSizeLimit limit(16);
            QVERIFY(limit.set());
            error = Autostart::setEnabled(true, u"/opt/other/quillmint"_s);
        }
        QCOMPARE(error, Autostart::entryPath() + u": "_s + qt_error_string(EFBIG));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(entry.readAll(), before);
        QCOMPARE(QDir(m_config.filePath(u"autostart"_s)).entryList(QDir::Files | QDir::Hidden),
            QStringList {u"com.ferrowick.quillmint.desktop"_s});
        QVERIFY(Autostart::enabled());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
