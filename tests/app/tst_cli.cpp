// The command line as scripts see it: exit statuses, exact output, messages in the system language.

#include "../import/encryptedwriter.h"
#include "../store/privatekeyring.h"
#include "core/base32.h"
#include "core/totp.h"
#include "import/backup.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/secretstores.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

const QString rfcSha1 = u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s;

QImage qrImage(const QString &payload)
{
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(payload.toStdWString(), 300, 300);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

QString notARegularFile(const QString &path)
{
    return u"%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet."_s.arg(path);
}

struct stat fileStatus(const QString &path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

enum class Target { fifo, characterDevice, directory, linkToFifo };

} // namespace

Q_DECLARE_METATYPE(Target)

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    bool m_librariesSeeded = false;

    QProcessEnvironment environment(const QString &lang = u"tr_TR.UTF-8"_s,
        const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment()) const
    {
        QProcessEnvironment env = base;
        env.insert(u"LANG"_s, lang);
        env.insert(u"LC_ALL"_s, lang);
        env.remove(u"LANGUAGE"_s);
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        return env;
    }

    static Run finish(QProcess &process)
    {
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    Run run(const QStringList &arguments, const QByteArray &input = {}, const QString &lang = u"tr_TR.UTF-8"_s,
        const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment(lang, base));
        process.start(QStringLiteral(QUILLMINT_BINARY), arguments);
        process.write(input);
        process.closeWriteChannel();
        return finish(process);
    }

    /// The command line with standard input read from a file, such as /dev/zero.
    Run runWithInputFile(const QStringList &arguments, const QString &inputFile)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setStandardInputFile(inputFile);
        process.start(QStringLiteral(QUILLMINT_BINARY), arguments);
        return finish(process);
    }

    QString dataDir() const { return m_dir.filePath(u"data/Quillmint"_s); }

    /// Stores accounts the way the application does, in the folder and keyring the children use.
    void storeAccounts(const QStringList &links)
    {
        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = dataDir();
        options.secretStore = keyring.get();
        Store store(options);
        QList<ParsedAccount> accounts;
        for (const QString &link : links)
            accounts.append(*Importer::otpauth(link));
        QCOMPARE(store.add(accounts), accounts.size());
    }

    /// A backup with one account, sealed with `backupPassword`.
    QByteArray sealedBackup() const
    {
        ParsedAccount account {{}, *Base32::decode(u"JBSWY3DPEHPK3PXP"_s), {}};
        account.account.issuer = u"Acme"_s;
        account.account.name = u"al"_s;
        return Backup::seal({account}, backupPassword).value();
    }
    static inline const QString backupPassword = u"doğru parola"_s;
    static inline const QString exportPassword = u"dışa aktarma parolası"_s;
    static inline const QString backupJson
        = uR"([{"issuer":"Acme","name":"al","algorithm":"SHA1","digits":6,"period":30,"secret":"JBSWY3DPEHPK3PXP","codes":[]}])"_s
        + u'\n';

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

private Q_SLOTS:
    void finderPatternImageEnds()
    {
        // Tiled finder patterns once kept the decoder busy for minutes; now they are given up on.
        constexpr int side = 1500;
        constexpr int module = 3;
        QImage image(side, side, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int y = 0; y + 7 * module <= side; y += 8 * module) {
            for (int x = 0; x + 7 * module <= side; x += 8 * module) {
                painter.fillRect(x, y, 7 * module, 7 * module, Qt::black);
                painter.fillRect(x + module, y + module, 5 * module, 5 * module, Qt::white);
                painter.fillRect(x + 2 * module, y + 2 * module, 3 * module, 3 * module, Qt::black);
            }
        }
        painter.end();
        const QString path = m_dir.filePath(u"finders.png"_s);
        QVERIFY(image.save(path));
        const Run result = run({u"parse"_s, path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.trimmed(), u"QR kod bir 2FA hesabı içermiyor."_s);
    }

    void totp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("code");
        QTest::newRow("sha1 rfc") << QStringList {u"totp"_s, rfcSha1, u"--digits"_s, u"8"_s, u"--at"_s, u"59"_s}
                                  << u"94287082"_s;
        QTest::newRow("sha256 rfc") << QStringList {u"totp"_s,
            u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA"_s, u"--algorithm"_s, u"SHA256"_s, u"--digits=8"_s,
            u"--at"_s, u"1111111109"_s}
                                    << u"68084774"_s;
        QTest::newRow("sha512 lower-case name") << QStringList {u"totp"_s,
            u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA"_s,
            u"--algorithm"_s, u"sha512"_s, u"--digits"_s, u"8"_s, u"--at"_s, u"20000000000"_s}
                                                << u"47863826"_s;
        QTest::newRow("default six digits") << QStringList {u"totp"_s, rfcSha1, u"--at"_s, u"59"_s} << u"287082"_s;
        QTest::newRow("digits clamped up")
            << QStringList {u"totp"_s, rfcSha1, u"--digits"_s, u"4"_s, u"--at"_s, u"59"_s} << u"287082"_s;
        QTest::newRow("zero period is one second")
            << QStringList {u"totp"_s, rfcSha1, u"--period"_s, u"0"_s, u"--digits"_s, u"8"_s, u"--at"_s, u"1"_s}
            << u"94287082"_s;
        QTest::newRow("time before 1970 is counter 0")
            << QStringList {u"totp"_s, rfcSha1, u"--digits"_s, u"8"_s, u"--at"_s, u"-100"_s} << u"84755224"_s;
    }
    void totp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, code);
        const Run result = run(arguments);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, code + u'\n');
    }

    void totpNow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("upper case") << rfcSha1;
        QTest::newRow("lower case with separators") << u"gezd gnbv-gy3t qojq gezd\tgnbv gy3t qojq=="_s;
        QTest::newRow("one byte") << u"ab"_s;
        QTest::newRow("turkish dotless i") << u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ\u0131"_s;
    }
    void totpNow()
    {
        // The key alone: this moment's code with the defaults, however the key is written.
        QFETCH(QString, key);
        const QByteArray secret = Base32::decode(key).value();
        const auto codeAt
            = [&](double seconds) -> QString { return TOTP::code(secret, OTPAlgorithm::sha1, 6, 30, seconds) + u'\n'; };
        const QString before = codeAt(QDateTime::currentMSecsSinceEpoch() / 1000.0);
        const Run result = run({u"totp"_s, key});
        const QString after = codeAt(QDateTime::currentMSecsSinceEpoch() / 1000.0);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out == before || result.out == after, qPrintable(result.out));
    }

    void totpReadsTheKeyFromStandardInput()
    {
        const Run result = run({u"totp"_s, u"-"_s, u"--digits"_s, u"8"_s, u"--at"_s, u"59"_s},
            "gezd gnbv gy3t qojq gezd gnbv gy3t qojq\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, u"94287082\n"_s);
    }

    void messagesFollowTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        QTest::newRow("turkish") << u"tr_TR.UTF-8"_s << u"Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."_s;
        QTest::newRow("english") << u"en_GB.UTF-8"_s << u"Invalid key. Only the characters A–Z and 2–7 are allowed."_s;
        QTest::newRow("spanish") << u"es_ES.UTF-8"_s << u"Clave no válida. Solo se admiten los caracteres A–Z y 2–7."_s;
        QTest::newRow("C is english") << u"C"_s << u"Invalid key. Only the characters A–Z and 2–7 are allowed."_s;
        QTest::newRow("german is english")
            << u"de_DE.UTF-8"_s << u"Invalid key. Only the characters A–Z and 2–7 are allowed."_s;
    }
    void messagesFollowTheSystemLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, message);
        const Run result = run({u"totp"_s, u"GEZ1"_s}, {}, lang);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, message + u'\n');
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown command") << QStringList {u"frobnicate"_s};
        QTest::newRow("totp without key") << QStringList {u"totp"_s};
        QTest::newRow("totp two keys") << QStringList {u"totp"_s, rfcSha1, rfcSha1};
        QTest::newRow("unknown option") << QStringList {u"totp"_s, rfcSha1, u"--colour"_s};
        QTest::newRow("option without value") << QStringList {u"totp"_s, rfcSha1, u"--digits"_s};
        QTest::newRow("digits not a number") << QStringList {u"totp"_s, rfcSha1, u"--digits"_s, u"six"_s};
        QTest::newRow("unknown algorithm") << QStringList {u"totp"_s, rfcSha1, u"--algorithm"_s, u"MD5"_s};
        QTest::newRow("time not a number") << QStringList {u"totp"_s, rfcSha1, u"--at"_s, u"noon"_s};
        QTest::newRow("parse two files") << QStringList {u"parse"_s, u"a"_s, u"b"_s};
        QTest::newRow("backup without password file") << QStringList {u"parse"_s, u"x.quillmint"_s};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QString());
        QVERIFY(!result.err.isEmpty());
    }

    void helpAndVersion()
    {
        const Run help = run({u"--help"_s});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(u"quillmint totp"_s));
        const Run version = run({u"--version"_s});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith(u"quillmint "_s));
    }

    void parsePrintsExactJson()
    {
        const QString path = writeFile(u"links.txt"_s,
            "first: otpauth://totp/%C3%9Cnl%C3%BC:ay%C5%9Fe@example.com?secret=JBSWY3DPEHPK3PXP&issuer=%C3%9Cnl%C3%BC\n"
            "<a "
            "href=\"otpauth://totp/"
            "bob?secret=GEZDGNBV&algorithm=sha256&digits=8&period=60&quillmint-codes=1111,~2222\">x</a>\n");
        const Run result = run({u"parse"_s, path});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out,
            uR"([{"issuer":"Ünlü","name":"ayşe@example.com","algorithm":"SHA1","digits":6,"period":30,"secret":"JBSWY3DPEHPK3PXP","codes":[]},)"
            uR"({"issuer":"","name":"bob","algorithm":"SHA256","digits":8,"period":60,"secret":"GEZDGNBV","codes":[{"code":"1111","used":false},{"code":"2222","used":true}]}])"
            u"\n"_s);
    }

    void parseReadsStandardInput()
    {
        const Run result = run({u"parse"_s},
            R"({"db":{"entries":[{"type":"totp","issuer":"Acme","name":"al","info":{"secret":"JBSWY3DPEHPK3PXP","algo":"SHA512","digits":7,"period":20}}]}})");
        QCOMPARE(result.status, 0);
        const QJsonArray accounts = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].toObject().value(u"algorithm"_s).toString(), u"SHA512"_s);
        QCOMPARE(accounts[0].toObject().value(u"digits"_s).toInt(), 7);
    }

    // What an import leaves out goes to standard error; the accounts still come out, with success.
    void parseTellsWhatItLeftOut()
    {
        const Run result = run({u"parse"_s},
            "otpauth://totp/A:a?secret=JBSWY3DPEHPK3PXP otpauth://hotp/H:h?secret=JBSWY3DPEHPK3PXP "
            "otpauth://totp/B:b?secret=JBSWY3DPEHPK3PXP&digits=12");
        QCOMPARE(result.status, 0);
        QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 1);
        QCOMPARE(result.err, u"2 hesap alınmadı: 1 sayaç tabanlı (HOTP), 1 bozuk.\n"_s);
    }

    void parseFailures_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("no links") << QByteArray("hello") << u"Bu içerikte iki adımlı doğrulama hesabı bulunamadı."_s;
        QTest::newRow("only hotp")
            << QByteArray("otpauth://hotp/x?secret=JBSWY3DP&counter=1")
            << u"Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir."_s;
        QTest::newRow("encrypted aegis")
            << QByteArray(R"({"db":"c2VjcmV0"})")
            << u"Aegis yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil."_s;
        QTest::newRow("every entry left out")
            << QByteArray(R"({"db":{"entries":[{"type":"steam","info":{"secret":"JBSWY3DPEHPK3PXP"}},{"info":{}}]}})")
            << u"Bu içerikte eklenebilecek hesap yok. 2 hesap alınmadı: 1 Steam, 1 bozuk."_s;
        QTest::newRow("invalid utf-8") << QByteArray("otpauth://totp/x?secret=JBSWY3DP \xff\xfe")
                                       << u"Dosya okunamadı."_s;
    }
    void parseFailures()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const Run fromStdin = run({u"parse"_s, u"-"_s}, input);
        QCOMPARE(fromStdin.status, 1);
        QCOMPARE(fromStdin.out, QString());
        QCOMPARE(fromStdin.err, message + u'\n');
        const Run fromFile = run({u"parse"_s, writeFile(u"input.txt"_s, input)});
        QCOMPARE(fromFile.status, 1);
        QCOMPARE(fromFile.err, message + u'\n');
    }

    void parseMissingFile()
    {
        const Run result = run({u"parse"_s, m_dir.filePath(u"absent.txt"_s)});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"Dosya okunamadı.\n"_s);
    }

    void parseImages_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << u"PNG"_s;
        QTest::newRow("jpeg") << u"JPEG"_s;
    }
    void parseImages()
    {
        QFETCH(QString, format);
        const QString account = m_dir.filePath(u"account."_s + format.toLower());
        QVERIFY(
            qrImage(u"otpauth://totp/Acme:al?secret=JBSWY3DPEHPK3PXP"_s).save(account, format.toLatin1().constData()));
        Run result = run({u"parse"_s, account});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        const QJsonArray accounts = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].toObject().value(u"issuer"_s).toString(), u"Acme"_s);

        const QString website = m_dir.filePath(u"site."_s + format.toLower());
        QVERIFY(qrImage(u"https://example.com/"_s).save(website, format.toLatin1().constData()));
        result = run({u"parse"_s, website});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"QR kod bir 2FA hesabı içermiyor.\n"_s);

        QFile file(account);
        QVERIFY(file.open(QIODevice::ReadOnly));
        result = run({u"parse"_s, u"-"_s}, file.readAll());
        QCOMPARE(result.status, 0);
    }

    void parseReadsEachInputOnce_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("operand");
        QTest::newRow("dash") << u"stdin"_s << u"-"_s;
        QTest::newRow("/dev/stdin") << u"stdin"_s << u"/dev/stdin"_s;
        QTest::newRow("process substitution") << u"substitution"_s << QString();
        QTest::newRow("named FIFO") << u"fifo"_s << QString();
    }
    void parseReadsEachInputOnce()
    {
        QFETCH(QString, feed);
        QFETCH(QString, operand);

        // Larger than a pipe's buffer, with an account at each end: a lost first read or a second
        // opening of the input shows as a missing account or a hang.
        const QByteArray content = "otpauth://totp/First:al?secret=JBSWY3DPEHPK3PXP\n" + QByteArray(200 * 1024, 'x')
            + "\notpauth://totp/Last:al?secret=JBSWY3DPEHPK3PXP\n";
        const QString file = writeFile(u"pipe-content.txt"_s, content);

        Run result;
        if (feed == u"stdin"_s) {
            result = run({u"parse"_s, operand}, content);
        } else if (feed == u"substitution"_s) {
            // The language only for the command line: bash would warn about a locale it lacks.
            QProcess shell;
            QProcessEnvironment env = environment();
            env.remove(u"LANG"_s);
            env.remove(u"LC_ALL"_s);
            shell.setProcessEnvironment(env);
            shell.start(u"bash"_s,
                {u"-c"_s, uR"(exec env LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 "$0" parse <(cat "$1"))"_s,
                    QStringLiteral(QUILLMINT_BINARY), file});
            result = finish(shell);
        } else {
            const QString fifo = m_dir.filePath(u"input.fifo"_s);
            QFile::remove(fifo);
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            // A writer of its own that ends when its reader closes the FIFO.
            QProcess writer;
            writer.start(u"sh"_s, {u"-c"_s, uR"(cat "$0" > "$1")"_s, file, fifo});
            result = run({u"parse"_s, fifo});
            QVERIFY(writer.waitForFinished(60000));
        }
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QStringList issuers;
        for (const QJsonValue &account : QJsonDocument::fromJson(result.out.toUtf8()).array())
            issuers << account.toObject().value(u"issuer"_s).toString();
        QCOMPARE(issuers, (QStringList {u"First"_s, u"Last"_s}));
    }

    void overlongInputFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardInput");
        QTest::addColumn<QString>("message");
        const QString zero = u"/dev/zero"_s;
        const QString badFile = u"Dosya okunamadı."_s;
        const QString backup = writeFile(u"overlong.quillmint"_s, sealedBackup());
        QTest::newRow("file") << QStringList {u"parse"_s, zero} << QString() << badFile;
        QTest::newRow("standard input") << QStringList {u"parse"_s, u"-"_s} << zero << badFile;
        QTest::newRow("standard input by default") << QStringList {u"parse"_s} << zero << badFile;
        QTest::newRow("password file") << QStringList {u"parse"_s, backup, u"--password-file"_s, zero} << QString()
                                       << u"Parola dosyası okunamadı: /dev/zero"_s;
        QTest::newRow("password on standard input") << QStringList {u"parse"_s, backup, u"--password-file"_s, u"-"_s}
                                                    << zero << u"Parola dosyası okunamadı: -"_s;
        QTest::newRow("export password file")
            << QStringList {u"export"_s, m_dir.filePath(u"never.quillmint"_s), u"--password-file"_s, zero} << QString()
            << u"Parola dosyası okunamadı: /dev/zero"_s;
        QTest::newRow("totp key on standard input")
            << QStringList {u"totp"_s, u"-"_s} << zero << u"Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."_s;
    }
    void overlongInputFails()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardInput);
        QFETCH(QString, message);
        const Run result = standardInput.isEmpty() ? run(arguments) : runWithInputFile(arguments, standardInput);
        QCOMPARE(result.err, message + u'\n');
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
    }

    // The running application takes at most 16 MiB over the bus: a larger file fails here with the
    // reason, before it is judged or anything is started. `parse` reads the same file as before.
    void importLargerThanTheHandOverFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onStandardInput");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString tooLarge = u"Dosya çok büyük: en çok 16 MiB içe aktarılabilir.\n"_s;
        QTest::newRow("import of a file") << QStringList {u"import"_s, u"FILE"_s} << false << 1 << tooLarge;
        QTest::newRow("import from standard input") << QStringList {u"import"_s, u"-"_s} << true << 1 << tooLarge;
        QTest::newRow("parse of the same file") << QStringList {u"parse"_s, u"FILE"_s} << false << 0 << QString();
    }
    void importLargerThanTheHandOverFails()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onStandardInput);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QByteArray link = "otpauth://totp/Acme:al?secret=JBSWY3DPEHPK3PXP&issuer=Acme\n";
        const QByteArray content = QByteArray(16 * 1024 * 1024 + 1 - link.size(), '\n') + link;
        const QString file = writeFile(u"large.txt"_s, content);
        arguments.replaceInStrings(u"FILE"_s, file);

        const Run result = onStandardInput ? runWithInputFile(arguments, file) : run(arguments);
        QCOMPARE(result.err, message);
        QCOMPARE(result.status, status);
        if (status == 0)
            QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 1);
        else
            QCOMPARE(result.out, QString());
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(u"com.ferrowick.quillmint"_s));
    }

    void parseOpensOwnBackups_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: the backup comes on standard input
        QTest::addColumn<QByteArray>("passwordFile"); // null: no --password-file
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");

        const QByteArray password = backupPassword.toUtf8();
        const QString wrongPassword = u"Parola yanlış ya da dosya bozuk.\n"_s;
        QTest::newRow("named, line feed") << u"b.quillmint"_s << password + "\nnext line\n" << 0 << QString();
        QTest::newRow("named, CR LF") << u"b.quillmint"_s << password + "\r\nnext line\r\n" << 0 << QString();
        QTest::newRow("named, no line end") << u"b.quillmint"_s << password << 0 << QString();
        QTest::newRow("named, password with a trailing space") << u"b.quillmint"_s << password + " \n"
                                                               << 1 << wrongPassword;
        QTest::newRow("standard input") << QString() << password + "\r\n" << 0 << QString();
        QTest::newRow("standard input, wrong password") << QString() << "doğru\n"_ba << 1 << wrongPassword;
        QTest::newRow("standard input without a password file")
            << QString() << QByteArray() << 2 << u"Yedek dosyası için --password-file gerekli.\n"_s;
        QTest::newRow("backup under another name") << u"b.json"_s << password + "\n" << 0 << QString();
        QTest::newRow("another name without a password file")
            << u"b.json"_s << QByteArray() << 2 << u"Yedek dosyası için --password-file gerekli.\n"_s;
    }
    void parseOpensOwnBackups()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, passwordFile);
        QFETCH(int, status);
        QFETCH(QString, err);

        const QByteArray backup = sealedBackup();
        QStringList arguments {u"parse"_s, fileName.isEmpty() ? u"-"_s : writeFile(fileName, backup)};
        if (!passwordFile.isNull())
            arguments << u"--password-file"_s << writeFile(u"password.txt"_s, passwordFile);
        const Run result = run(arguments, fileName.isEmpty() ? backup : QByteArray());
        // A usage error adds the help line after the message.
        QVERIFY2(err.isEmpty() ? result.err.isEmpty() : result.err.startsWith(err), qPrintable(result.err));
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, status == 0 ? backupJson : QString());
    }

    // Other applications' encrypted exports open with --password-file; without it their advice stands.
    void encryptedExports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("onStandardInput");
        QTest::addColumn<QByteArray>("passwordFile"); // null: no --password-file
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");

        const QByteArray password = exportPassword.toUtf8();
        const QString wrongPassword = u"Parola yanlış ya da dosya bozuk.\n"_s;
        for (const QString &app : {u"Aegis"_s, u"2FAS"_s}) {
            const QString advice = u"%1 yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin "
                                   u"bitince sil.\n"_s.arg(app);
            const auto row
                = [&](const char *what) { return QString(app + u": "_s + QLatin1StringView(what)).toUtf8(); };
            QTest::newRow(row("parse").constData()) << u"parse"_s << app << false << password + "\n" << 0 << QString();
            QTest::newRow(row("parse, CR LF").constData()) << u"parse"_s << app << false << password + "\r\nmore\r\n"
                                                           << 0 << QString();
            QTest::newRow(row("parse from standard input").constData())
                << u"parse"_s << app << true << password << 0 << QString();
            QTest::newRow(row("parse, wrong password").constData())
                << u"parse"_s << app << false << "yanlış\n"_ba << 1 << wrongPassword;
            QTest::newRow(row("parse without a password file").constData())
                << u"parse"_s << app << false << QByteArray() << 1 << advice;
            QTest::newRow(row("parse from standard input without a password file").constData())
                << u"parse"_s << app << true << QByteArray() << 1 << advice;
            QTest::newRow(row("import, wrong password").constData())
                << u"import"_s << app << false << "yanlış\n"_ba << 1 << wrongPassword;
            QTest::newRow(row("import without a password file").constData())
                << u"import"_s << app << false << QByteArray() << 1 << advice;
        }
    }
    void encryptedExports()
    {
        QFETCH(QString, command);
        QFETCH(QString, app);
        QFETCH(bool, onStandardInput);
        QFETCH(QByteArray, passwordFile);
        QFETCH(int, status);
        QFETCH(QString, err);

        const QJsonObject entry {{u"type"_s, u"totp"_s}, {u"name"_s, u"al"_s}, {u"issuer"_s, u"Acme"_s},
            {u"info"_s,
                QJsonObject {{u"secret"_s, u"JBSWY3DPEHPK3PXP"_s}, {u"algo"_s, u"SHA1"_s}, {u"digits"_s, 6},
                    {u"period"_s, 30}}}};
        const QJsonObject service {{u"name"_s, u"Acme"_s}, {u"secret"_s, u"JBSWY3DPEHPK3PXP"_s},
            {u"otp"_s, QJsonObject {{u"account"_s, u"al"_s}, {u"tokenType"_s, u"TOTP"_s}}}};
        const QByteArray file = EncryptedWriter::toJson(app == u"Aegis"_s
                ? EncryptedWriter::aegisVault({{u"version"_s, 3}, {u"entries"_s, QJsonArray {entry}}},
                    {EncryptedWriter::AegisSlot {1, exportPassword, {}}})
                : EncryptedWriter::twoFASBackup(QJsonArray {service}, exportPassword));
        QStringList arguments {command, onStandardInput ? u"-"_s : writeFile(u"export.json"_s, file)};
        if (!passwordFile.isNull())
            arguments << u"--password-file"_s << writeFile(u"password.txt"_s, passwordFile);
        const Run result = run(arguments, onStandardInput ? file : QByteArray());
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, status == 0 ? backupJson : QString());
    }

    void storeCommands()
    {
        // An empty store lists nothing and matches nothing.
        Run result = run({u"list"_s, u"--json"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, u"[]\n"_s);
        result = run({u"code"_s, u"acme"_s});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"acme için hesap bulunamadı.\n"_s);
        const QString empty = m_dir.filePath(u"empty-links.txt"_s);
        result = run({u"export"_s, empty, u"--links"_s});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"Dışa aktarılacak hesap yok.\n"_s);
        QVERIFY(!QFile::exists(empty));

        storeAccounts({u"otpauth://totp/Zeta:zed?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s,
            u"otpauth://totp/%C3%87ay:al%C4%B1?secret=JBSWY3DPEHPK3PXP&digits=8&quillmint-codes=9999,~8888"_s,
            u"otpauth://totp/acme:root?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&period=60"_s});

        result = run({u"list"_s, u"--json"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out,
            uR"([{"issuer":"acme","name":"root","algorithm":"SHA1","digits":6,"period":60},)"
            uR"({"issuer":"Çay","name":"alı","algorithm":"SHA1","digits":8,"period":30},)"
            uR"({"issuer":"Zeta","name":"zed","algorithm":"SHA1","digits":6,"period":30}])"
            u"\n"_s);
        result = run({u"list"_s});
        QCOMPARE(result.out, u"acme\troot\nÇay\talı\nZeta\tzed\n"_s);

        // The URL command's rule: case-insensitive containment, first in display order.
        result = run({u"code"_s, u"ZE"_s, u"--at"_s, u"59"_s});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, u"287082\n"_s);
        result = run({u"code"_s, u"--at"_s, u"119"_s});
        QCOMPARE(result.out, u"287082\n"_s); // acme, 60 s period: counter 1
        result = run({u"code"_s, u"nobody"_s});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"nobody için hesap bulunamadı.\n"_s);

        // A backup written by export opens through parse with the same password.
        const QString backup = m_dir.filePath(u"all.quillmint"_s);
        result = run({u"export"_s, backup, u"--password-file"_s, u"-"_s}, "doğru parola\nignored\n");
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(QFile(backup).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        result = run({u"parse"_s, backup, u"--password-file"_s, u"-"_s}, "doğru parola");
        QCOMPARE(result.status, 0);
        const QJsonArray accounts = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts[1].toObject().value(u"secret"_s).toString(), u"JBSWY3DPEHPK3PXP"_s);
        QCOMPARE(accounts[1].toObject().value(u"codes"_s).toArray().size(), 2);
        result = run({u"parse"_s, backup, u"--password-file"_s, u"-"_s}, "yanlış parola");
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, u"Parola yanlış ya da dosya bozuk.\n"_s);

        result = run({u"export"_s, backup, u"--password-file"_s, u"-"_s}, "kısa\n");
        QCOMPARE(result.status, 1);
        result = run({u"export"_s, backup});
        QCOMPARE(result.status, 2);
    }

    void damagedAccountsFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("not JSON") << QByteArray(R"([{"id":"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F",)");
        QTest::newRow("bad record") << QByteArray(R"([{"id":"not a uuid"}])");
        QTest::newRow("record with a wrong type") << QByteArray(
            R"([{"id":"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","issuer":"A","name":"a","algorithm":"SHA1","digits":"6","period":30,"added":1}])");
    }
    void damagedAccountsFileIsLeftAlone()
    {
        QFETCH(QByteArray, damaged);
        QVERIFY(QDir().mkpath(dataDir()));
        const QString path = dataDir() + u"/accounts.json"_s;
        writeFile(u"data/Quillmint/accounts.json"_s, damaged);
        const QString warning = u"Hesap dosyası okunamadı ve olduğu gibi bırakıldı: "_s + path + u'\n';

        Run result = run({u"list"_s, u"--json"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, u"[]\n"_s);
        QCOMPARE(result.err, warning);
        result = run({u"list"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, warning);
        result = run({u"code"_s});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.startsWith(warning), qPrintable(result.err));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        QCOMPARE(QDir(dataDir()).entryList({u"accounts.json*"_s}, QDir::Files | QDir::Hidden | QDir::System),
            QStringList {u"accounts.json"_s});
        QVERIFY(file.remove());
    }

    void exportRefusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<Target>("kind");
        QTest::addColumn<bool>("links");
        for (const bool links : {false, true}) {
            const char *format = links ? "links, %s" : "backup, %s";
            QTest::addRow(format, "FIFO") << Target::fifo << links;
            QTest::addRow(format, "character device") << Target::characterDevice << links;
            QTest::addRow(format, "directory") << Target::directory << links;
            QTest::addRow(format, "symbolic link to a FIFO") << Target::linkToFifo << links;
        }
    }
    void exportRefusesWhatIsNotARegularFile()
    {
        QFETCH(Target, kind);
        QFETCH(bool, links);
        storeAccounts(
            {u"otpauth://totp/Acme:%1?secret=JBSWY3DPEHPK3PXP"_s.arg(QUuid::createUuid().toString(QUuid::Id128))});
        const QTemporaryDir folder(m_dir.filePath(u"target-XXXXXX"_s));
        QString target = folder.filePath(u"backup.quillmint"_s);
        const QByteArray encoded = QFile::encodeName(target);
        QStringList entries {u"backup.quillmint"_s};
        switch (kind) {
        case Target::fifo:
            QVERIFY(::mkfifo(encoded.constData(), 0600) == 0);
            break;
        case Target::characterDevice:
            // A twin of /dev/null where we may make one (as root, where a broken rule would replace the
            // real one); otherwise /dev/null itself, which then cannot be replaced and fails differently.
            if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                target = u"/dev/null"_s;
                entries.clear();
            }
            break;
        case Target::directory:
            QVERIFY(QDir().mkdir(target));
            break;
        case Target::linkToFifo:
            QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(u"fifo"_s)).constData(), 0600) == 0);
            QVERIFY(QFile::link(u"fifo"_s, target));
            entries.append(u"fifo"_s);
            break;
        }
        const struct stat before = fileStatus(target);

        const Run result = links ? run({u"export"_s, target, u"--links"_s})
                                 : run({u"export"_s, target, u"--password-file"_s, u"-"_s}, "doğru parola\n");
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err,
            (links ? u"%1 sıradan bir dosya değil. Başka bir yere kaydet."_s.arg(target) : notARegularFile(target))
                + u'\n');
        const struct stat after = fileStatus(target);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // Nothing was begun beside it either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            entries);
        if (kind == Target::directory)
            QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // The links file gives every account back through parse: issuer, name, algorithm, digits, period,
    // key and backup codes, in display order; it is readable by its owner only, replaces an older
    // file whole, and takes no password.
    void exportLinksRoundTrip()
    {
        const QStringList stored {u"otpauth://totp/Zeta:zed?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&algorithm=SHA512"_s,
            u"otpauth://totp/%C3%87ay:al%C4%B1?secret=JBSWY3DPEHPK3PXP&digits=8&quillmint-codes=9999,~8888"_s,
            u"otpauth://totp/acme:root%20%26%20co?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&period=60&algorithm=SHA256"_s,
            u"otpauth://totp/solo?secret=MFRGGZDFMZTWQ2LK&digits=7"_s};
        const QString tag = QUuid::createUuid().toString(QUuid::Id128);
        const QString dir = m_dir.filePath(u"links-"_s + tag);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + u"/accounts.txt"_s;
        writeFile(u"links-"_s + tag + u"/accounts.txt"_s, "an older file, readable by all");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

        // Only these accounts: the earlier tests' are let go with their accounts file.
        QDir(dataDir()).removeRecursively();
        storeAccounts(stored);
        const Run listed = run({u"list"_s, u"--json"_s});

        Run result = run({u"export"_s, target, u"--links"_s, u"--password-file"_s, u"-"_s}, "parola1234\n");
        QCOMPARE(result.status, 2);
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older file, readable by all"));
        old.close();

        result = run({u"export"_s, target, u"--links"_s});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, u"Bağlantılar kaydedildi.\n"_s);
        QCOMPARE(fileStatus(target).st_mode & 07777, mode_t(0600));
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList {u"accounts.txt"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll().count('\n'), stored.size()); // one link a line

        result = run({u"parse"_s, target});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        const QJsonArray accounts = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(accounts.size(), stored.size());
        // The same records as the store lists, in its order, with their keys and codes.
        const QJsonArray records = QJsonDocument::fromJson(listed.out.toUtf8()).array();
        QCOMPARE(records.size(), stored.size());
        QStringList secrets;
        QStringList codes;
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            QJsonObject record = accounts[i].toObject();
            secrets.append(record.take(u"secret"_s).toString());
            codes.append(
                QString::fromUtf8(QJsonDocument(record.take(u"codes"_s).toArray()).toJson(QJsonDocument::Compact)));
            QCOMPARE(record, records[i].toObject());
        }
        QCOMPARE(secrets,
            (QStringList {u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s, u"JBSWY3DPEHPK3PXP"_s, u"MFRGGZDFMZTWQ2LK"_s,
                u"GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"_s}));
        QCOMPARE(codes[1], uR"([{"code":"9999","used":false},{"code":"8888","used":true}])"_s);
    }

    void exportThroughASymbolicLink()
    {
        storeAccounts(
            {u"otpauth://totp/Acme:%1?secret=JBSWY3DPEHPK3PXP"_s.arg(QUuid::createUuid().toString(QUuid::Id128))});
        const QTemporaryDir folder(m_dir.filePath(u"target-XXXXXX"_s));
        const QString real = folder.filePath(u"real.quillmint"_s);
        const QString link = folder.filePath(u"link.quillmint"_s);
        QFile old(real);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();
        QVERIFY(QFile::link(u"real.quillmint"_s, link));

        Run result = run({u"export"_s, link, u"--password-file"_s, u"-"_s}, "doğru parola\n");
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        // The link stays a link and its target holds the new backup, readable by its owner only.
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QVERIFY(S_ISLNK(fileStatus(link).st_mode));
        QCOMPARE(fileStatus(real).st_mode & 07777, mode_t(0600));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList {u"link.quillmint"_s, u"real.quillmint"_s}));
        result = run({u"parse"_s, real, u"--password-file"_s, u"-"_s}, "doğru parola");
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.contains(u"\"issuer\":\"Acme\""_s));
    }

    // A full disk must neither leave an empty backup in place of the old one nor report success.
    void exportOntoAFullDiskFails()
    {
        storeAccounts(
            {u"otpauth://totp/Acme:%1?secret=JBSWY3DPEHPK3PXP"_s.arg(QUuid::createUuid().toString(QUuid::Id128))});
        const QTemporaryDir folder(m_dir.filePath(u"target-XXXXXX"_s));
        const QString target = folder.filePath(u"backup.quillmint"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();
        const auto readSettings = [this] {
            QFile file(QDir(dataDir()).filePath(u"settings.json"_s));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        const QByteArray settingsBefore = readSettings();

        QProcess process;
        process.setProcessEnvironment(environment());
        // Files of more than 64 bytes cannot be written, as on a full disk; the signal that comes
        // with the failed write is ignored, as a shell's `ulimit -f` leaves it for the write to report.
        process.setChildProcessModifier([] {
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
        process.start(QStringLiteral(QUILLMINT_BINARY), {u"export"_s, target, u"--password-file"_s, u"-"_s});
        process.write("doğru parola\n");
        process.closeWriteChannel();
        const Run result = finish(process);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.startsWith(u"Yedek yazılamadı: "_s + target + u": "_s), qPrintable(result.err));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older backup"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList {u"backup.quillmint"_s});
        QCOMPARE(readSettings(), settingsBefore); // no backup time recorded
    }

    void unreachableKeyringIsReported()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_dir.filePath(u"no-bus"_s));
        const Run result = run({u"code"_s, u"--at"_s, u"0"_s}, {}, u"tr_TR.UTF-8"_s, env);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.startsWith(u"Anahtarlığa ulaşılamadı."_s), qPrintable(result.err));
    }

    void lockedKeyringIsReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("code") << QStringList {u"code"_s, u"--at"_s, u"0"_s};
        QTest::newRow("list") << QStringList {u"list"_s};
        QTest::newRow("export") << QStringList {
            u"export"_s, m_dir.filePath(u"locked.quillmint"_s), u"--password-file"_s, u"-"_s};
    }
    void lockedKeyringIsReported()
    {
        QFETCH(QStringList, arguments);

        // A keyring of this test's own, whose login collection is locked and cannot show a prompt.
        PrivateKeyring keyring;
        QVERIFY2(keyring.error().isEmpty(), qPrintable(keyring.error()));
        QVERIFY(keyring.store(u"com.ferrowick.quillmint"_s, u"secrets"_s, "{}"));
        QVERIFY(keyring.lock());

        QElapsedTimer elapsed;
        elapsed.start();
        const Run result = run(arguments, "parola1234\n", u"tr_TR.UTF-8"_s, keyring.environment());
        qInfo("quillmint %s gave up on the locked keyring after %lld ms", qPrintable(arguments.first()),
            elapsed.elapsed());
        QCOMPARE(result.err, u"Anahtarlık kilitli. Kilidini açıp yeniden dene.\n"_s);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(keyring.locked(), 1);
        QVERIFY(!QFile::exists(m_dir.filePath(u"locked.quillmint"_s)));
    }

    void librariesLoaded_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("openssl");
        const QByteArray link = "otpauth://totp/Acme:al?secret=JBSWY3DPEHPK3PXP\n";
        QTest::newRow("totp") << QStringList {u"totp"_s, rfcSha1} << QByteArray() << false << false;
        QTest::newRow("totp with options")
            << QStringList {u"totp"_s, rfcSha1, u"--algorithm"_s, u"SHA256"_s} << QByteArray() << false << false;
        QTest::newRow("code") << QStringList {u"code"_s, u"Kitaplık"_s} << QByteArray() << false << false;
        QTest::newRow("list") << QStringList {u"list"_s, u"--json"_s} << QByteArray() << false << false;
        QTest::newRow("parse text") << QStringList {u"parse"_s, u"-"_s} << link << false << false;
        QTest::newRow("export") << QStringList {u"export"_s, m_dir.filePath(u"libraries.quillmint"_s),
            u"--password-file"_s, u"-"_s}
                                << QByteArray("doğru parola\n") << false << true;
        QTest::newRow("export links") << QStringList {u"export"_s, m_dir.filePath(u"libraries.txt"_s), u"--links"_s}
                                      << QByteArray() << false << false;
        QTest::newRow("help") << QStringList {u"--help"_s} << QByteArray() << false << false;
        QTest::newRow("parse picture") << QStringList {u"parse"_s, m_dir.filePath(u"libraries.png"_s)} << QByteArray()
                                       << true << false;
    }
    void librariesLoaded()
    {
        // What the dynamic loader of the real process opened, not what the build says it links: a
        // command must not pay for the desktop, and only a picture brings the QR module with Qt Gui.
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, picture);
        QFETCH(bool, openssl);
        if (!std::exchange(m_librariesSeeded, true)) {
            storeAccounts({u"otpauth://totp/Kitapl%C4%B1k:deniz?secret=JBSWY3DPEHPK3PXP"_s});
            QVERIFY(
                qrImage(u"otpauth://totp/Acme:al?secret=JBSWY3DPEHPK3PXP"_s).save(m_dir.filePath(u"libraries.png"_s)));
        }
        QTemporaryDir trace;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LD_DEBUG"_s, u"files"_s);
        env.insert(u"LD_DEBUG_OUTPUT"_s, trace.filePath(u"ld"_s));

        const Run result = run(arguments, input, u"tr_TR.UTF-8"_s, env);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        QSet<QString> loaded;
        static const QRegularExpression opened(uR"(file=(\S+) )"_s);
        for (const QString &name : QDir(trace.path()).entryList(QDir::Files)) {
            QFile log(trace.filePath(name));
            QVERIFY(log.open(QIODevice::ReadOnly));
            for (auto match = opened.globalMatch(QString::fromUtf8(log.readAll())); match.hasNext();)
                loaded.insert(QFileInfo(match.next().captured(1)).fileName());
        }
        const auto anyLoaded = [&loaded](const QString &prefix) {
            return std::any_of(
                loaded.cbegin(), loaded.cend(), [&](const QString &file) { return file.startsWith(prefix); });
        };
        for (const QString &never : {u"libquillmint.so"_s, u"libQt6Widgets"_s})
            QVERIFY2(!anyLoaded(never), qPrintable(never));
        for (const QString &withPicture : {u"libquillmint-qr.so"_s, u"libQt6Gui"_s, u"libZXing"_s})
            QVERIFY2(anyLoaded(withPicture) == picture, qPrintable(withPicture));
        // Codes come from GLib's HMAC; OpenSSL only encrypts a backup.
        QVERIFY2(anyLoaded(u"libcrypto"_s) == openssl, "libcrypto");
        // X11 only comes with Qt Gui, where that is built for it.
        for (const QString &display : {u"libxcb"_s, u"libX11"_s})
            QVERIFY2(picture || !anyLoaded(display), qPrintable(display));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
