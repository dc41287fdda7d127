// With the lock on, the command line's code and export ask for the owner's password first, checked
// through real PAM (the tests' own stack, built into quillmint_testpam).

#include "import/importer.h"
#include "store/store.h"
#include "system/secretstores.h"
#include "testpassword.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

class TestCliLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString dataDir() const { return m_dir.filePath(u"data/Quillmint"_s); }

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run run(const QStringList &arguments, const QByteArray &input)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
        env.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
        env.remove(u"LANGUAGE"_s);
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        process.setProcessEnvironment(env);
        // No controlling terminal, as under a script: a password can only come from a file.
        process.setChildProcessModifier([] { ::setsid(); });
        process.start(QStringLiteral(QUILLMINT_TEST_CLI), arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

    void setLock(bool on)
    {
        Store::Options options;
        options.dataDir = dataDir();
        Store store(options);
        Preferences prefs = store.prefs();
        prefs.lockEnabled = on;
        store.setPrefs(prefs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = dataDir();
        options.secretStore = keyring.get();
        Store store(options);
        QCOMPARE(
            store.add({*Importer::otpauth(u"otpauth://totp/Kilit:ben?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s)}), 1);
    }

    void ownerPasswordGuardsTheCodes_data()
    {
        const QByteArray right = QUILLMINT_TEST_PASSWORD;
        const QString backup = m_dir.filePath(u"all.quillmint"_s);
        const QString backupPassword = writeFile(u"backup-password"_s, "yedek parolası\n");
        const QString wrongFile = writeFile(u"wrong"_s, "yanlış\n");
        const QString rightFile = writeFile(u"right"_s, right + '\n');
        const QString refused = u"Oturum parolası doğrulanamadı; kodlar kilitli kaldı.\n"_s;

        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList code {u"code"_s, u"kilit"_s, u"--at"_s, u"59"_s};
        QTest::newRow("code, lock off: no question")
            << false << code << QByteArray() << 0 << u"287082\n"_s << QString();
        QTest::newRow("code, right password on standard input")
            << true << code + QStringList {u"--password-file"_s, u"-"_s} << right + '\n'
            << 0 << u"287082\n"_s << QString();
        QTest::newRow("code, right password file") << true << code + QStringList {u"--password-file"_s, rightFile}
                                                   << QByteArray() << 0 << u"287082\n"_s << QString();
        QTest::newRow("code, wrong password file") << true << code + QStringList {u"--password-file"_s, wrongFile}
                                                   << QByteArray() << 1 << QString() << refused;
        QTest::newRow("code, no password and no terminal")
            << true << code << QByteArray() << 1 << QString()
            << u"Kodlar kilitli: oturum parolanı terminalde gir ya da --password-file ile ver.\n"_s;
        const QStringList exportArguments {u"export"_s, backup, u"--password-file"_s, backupPassword};
        QTest::newRow("export, wrong owner password")
            << true << exportArguments + QStringList {u"--owner-password-file"_s, u"-"_s} << QByteArray("yanlış\n") << 1
            << QString() << refused;
        QTest::newRow("export, no owner password")
            << true << exportArguments << QByteArray() << 1 << QString()
            << u"Kodlar kilitli: oturum parolanı terminalde gir ya da --owner-password-file ile ver.\n"_s;
        QTest::newRow("export, both passwords on standard input")
            << true
            << exportArguments.mid(0, 2)
                + QStringList {u"--password-file"_s, u"-"_s, u"--owner-password-file"_s, u"-"_s}
            << QByteArray() << 2 << QString()
            << u"Standart girdi iki parola için kullanılamaz.\nYardım için: quillmint --help\n"_s;
        QTest::newRow("export, right owner password")
            << true << exportArguments + QStringList {u"--owner-password-file"_s, u"-"_s} << right + '\n'
            << 0 << u"Şifreli yedek kaydedildi.\n"_s << QString();
        // The links file holds every key in the clear: the same guard, and nothing written without it.
        const QStringList linksArguments {u"export"_s, backup, u"--links"_s};
        QTest::newRow("links, wrong owner password")
            << true << linksArguments + QStringList {u"--owner-password-file"_s, wrongFile} << QByteArray() << 1
            << QString() << refused;
        QTest::newRow("links, no owner password")
            << true << linksArguments << QByteArray() << 1 << QString()
            << u"Kodlar kilitli: oturum parolanı terminalde gir ya da --owner-password-file ile ver.\n"_s;
        QTest::newRow("links, right owner password")
            << true << linksArguments + QStringList {u"--owner-password-file"_s, u"-"_s} << right + '\n'
            << 0 << u"Bağlantılar kaydedildi.\n"_s << QString();
        QTest::newRow("links, lock off: no question")
            << false << linksArguments << QByteArray() << 0 << u"Bağlantılar kaydedildi.\n"_s << QString();
    }
    void ownerPasswordGuardsTheCodes()
    {
        QFETCH(bool, lockOn);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        setLock(lockOn);
        const QString backup = m_dir.filePath(u"all.quillmint"_s);
        QFile::remove(backup);

        const Run result = run(arguments, input);
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        QCOMPARE(QFile::exists(backup), arguments.first() == u"export"_s && status == 0);
    }

    // A settings file that does not decode keeps its own lock: a flaw elsewhere must not give the
    // codes away without the password.
    void damagedSettingsKeepTheirLock_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QByteArray lockOn = R"({"lockEnabled":true,"clearClipboardAfter":"30"})";
        QTest::newRow("lock on, another member of the wrong type")
            << lockOn << QStringList() << 1 << QString()
            << u"Kodlar kilitli: oturum parolanı terminalde gir ya da --password-file ile ver.\n"_s;
        const QString rightFile = writeFile(u"right"_s, QByteArray(QUILLMINT_TEST_PASSWORD) + '\n');
        QTest::newRow("lock on, right password")
            << lockOn << QStringList {u"--password-file"_s, rightFile} << 0 << u"287082\n"_s << QString();
        QTest::newRow("lock off, another member of the wrong type")
            << QByteArray(R"({"lockEnabled":false,"clearClipboardAfter":"30"})") << QStringList() << 0 << u"287082\n"_s
            << QString();
    }
    void damagedSettingsKeepTheirLock()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, password);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString path = QDir(dataDir()).filePath(u"settings.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(settings);
        file.close();

        const Run result = run(QStringList {u"code"_s, u"kilit"_s, u"--at"_s, u"59"_s} + password, {});
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings); // the command line never rewrites the settings
    }
};

QTEST_GUILESS_MAIN(TestCliLock)
#include "tst_clilock.moc"
