#include "../helpers/filesizelimit.h"
#include "core/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AtomicFile::Step)

namespace {

const QByteArray oldBytes = "[\"the old file\"]";
const QByteArray newBytes = "[\"the new file, longer than the old one\"]";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

int mode(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacesWithPrivateFile();
    void failedStepKeepsOldFile_data();
    void failedStepKeepsOldFile();
    void fullFileSystemKeepsOldFile();
    void folderSyncFailureIsReported();
    void linkKeepsPointingAtTheNewFile();
};

void TestAtomicFile::replacesWithPrivateFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"accounts.json"_s);
    writeFile(path, oldBytes);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

    QCOMPARE(AtomicFile::write(path, newBytes), std::nullopt);
    QCOMPARE(readFile(path), newBytes);
    QCOMPARE(mode(path), 0600);
    QCOMPARE(entries(dir.path()), QStringList {u"accounts.json"_s});
    // A file that is not there yet is created, with the mode asked for.
    const QString fresh = dir.filePath(u"autostart.desktop"_s);
    QCOMPARE(AtomicFile::write(fresh, "x", 0644), std::nullopt);
    QCOMPARE(mode(fresh), 0644);
}

void TestAtomicFile::failedStepKeepsOldFile_data()
{
    QTest::addColumn<AtomicFile::Step>("step");
    QTest::addColumn<int>("error");

    QTest::newRow("create") << AtomicFile::Step::create << EACCES;
    QTest::newRow("write") << AtomicFile::Step::write << ENOSPC;
    QTest::newRow("sync") << AtomicFile::Step::sync << EIO;
    QTest::newRow("close") << AtomicFile::Step::close << EDQUOT;
    QTest::newRow("rename") << AtomicFile::Step::rename << EXDEV;
}

void TestAtomicFile::failedStepKeepsOldFile()
{
    QFETCH(AtomicFile::Step, step);
    QFETCH(int, error);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"settings.json"_s);
    writeFile(path, oldBytes);
    QList<AtomicFile::Step> reached;
    const std::optional<QString> failure = AtomicFile::write(path, newBytes, 0600, [&](AtomicFile::Step at) {
        reached.append(at);
        return at == step ? error : 0;
    });
    QCOMPARE(failure, path + u": "_s + qt_error_string(error));
    QCOMPARE(reached.last(), step); // nothing after the failed step is tried
    QCOMPARE(readFile(path), oldBytes);
    QCOMPARE(entries(dir.path()), QStringList {u"settings.json"_s}); // no temporary file left behind
}

void TestAtomicFile::fullFileSystemKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"accounts.json"_s);
    writeFile(path, oldBytes);
    std::optional<QString> failure;
    {
        const FileSizeLimit limit(qsizetype(newBytes.size() / 2));
        QVERIFY(limit.set());
        failure = AtomicFile::write(path, newBytes);
    }
    QCOMPARE(failure, path + u": "_s + qt_error_string(EFBIG));
    QCOMPARE(readFile(path), oldBytes);
    QCOMPARE(entries(dir.path()), QStringList {u"accounts.json"_s});
}

void TestAtomicFile::folderSyncFailureIsReported()
{
    // Past the rename the new file is in place; only whether it lasts is unknown, and that is said.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"accounts.json"_s);
    writeFile(path, oldBytes);
    const std::optional<QString> failure = AtomicFile::write(
        path, newBytes, 0600, [](AtomicFile::Step at) { return at == AtomicFile::Step::syncFolder ? EIO : 0; });
    QCOMPARE(failure, path + u": "_s + qt_error_string(EIO));
    QCOMPARE(readFile(path), newBytes);
    QCOMPARE(entries(dir.path()), QStringList {u"accounts.json"_s});
}

void TestAtomicFile::linkKeepsPointingAtTheNewFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"real"_s));
    const QString target = dir.filePath(u"real/settings.json"_s);
    const QString link = dir.filePath(u"settings.json"_s);
    writeFile(target, oldBytes);
    QVERIFY(QFile::link(u"real/settings.json"_s, link));

    QCOMPARE(AtomicFile::write(link, newBytes), std::nullopt);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), newBytes);
    QCOMPARE(entries(dir.filePath(u"real"_s)), QStringList {u"settings.json"_s});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
