#include "core/json.h"
#include "store/store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int accountCount = 50;

// Rewrites the accounts file as fast as it can, with records whose size keeps changing, so a
// torn write would show as a truncated or mixed document.
int writeForever(const QString &dir)
{
    Store::Options options;
    options.dataDir = dir;
    Store store(options);
    if (store.accounts().size() != accountCount)
        return 2;
    QList<Account> accounts = store.accounts();
    for (quint64 round = 0;; ++round) {
        Account &account = accounts[round % accountCount];
        account.name = QString(qsizetype(round % 700), QChar(char16_t(u'a' + round % 26)));
        store.update(account);
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

} // namespace

class TestAtomicSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesAValidFile();
};

void TestAtomicSave::killedWriterLeavesAValidFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<QByteArray> records;
    for (int i = 0; i < accountCount; ++i) {
        Account account;
        account.issuer = u"Issuer %1"_s.arg(i);
        records.append(account.toJson());
    }
    const QString path = dir.filePath(u"accounts.json"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Json::array(records));
    }

    for (int kill = 0; kill < 8; ++kill) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {u"--write-accounts"_s, dir.path()});
        QVERIFY(writer.waitForStarted());
        QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
        QTest::qWait(int(QRandomGenerator::global()->bounded(5, 150)));
        writer.kill(); // SIGKILL: no chance to finish a write
        QVERIFY(writer.waitForFinished());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(document.isArray());
        QCOMPARE(document.array().size(), accountCount);
        for (const QJsonValue &record : document.array())
            QVERIFY(Account::fromJson(record).has_value());
    }
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--write-accounts") == 0) {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestAtomicSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_atomicsave.moc"
