#include "app/cli.h"

#include "app/clicommon.h"
#include "core/base32.h"
#include "core/totp.h"
#include "core/wipe.h"
#include "import/importer.h"
#include "import/qrscanner.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTranslator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Cli {

namespace {

QString usage()
{
    return QCoreApplication::translate("Cli",
        "Kullanım:\n"
        "  quillmint [quillmint://…]                 uygulamayı başlatır\n"
        "  quillmint totp ANAHTAR [--algorithm SHA1|SHA256|SHA512] [--digits N] [--period N] [--at UNIX]\n"
        "                                            tek bir kod üretir (ANAHTAR - ise standart girdiden okunur)\n"
        "  quillmint parse [DOSYA|-] [--password-file D]\n"
        "                                            içe aktarmanın ekleyeceği hesapları JSON olarak yazar\n"
        "  quillmint code [ARAMA] [--at UNIX]        eşleşen ilk hesabın kodunu yazar\n"
        "  quillmint list [--json]                   hesapları listeler (anahtarlar asla yazılmaz)\n"
        "  quillmint export DOSYA --password-file D  bütün hesapların şifreli yedeğini yazar\n"
        "  quillmint --help | --version\n"
        "\n"
        "Parolalar argüman olarak alınmaz: --password-file - standart girdinin ilk satırını okur.\n"
        "Çıkış durumu: 0 tamam, 1 işlem başarısız, 2 kullanım hatası.\n");
}

int runTotp(Io &io, Arguments args)
{
    QString algorithmText = u"SHA1"_s;
    QString digitsText = u"6"_s;
    QString periodText = u"30"_s;
    QString atText;
    if (!args.takeOption(u"--algorithm"_s, algorithmText) || !args.takeOption(u"--digits"_s, digitsText)
        || !args.takeOption(u"--period"_s, periodText) || !args.takeOption(u"--at"_s, atText))
        return io.usageError(args.error());
    if (!args.rejectUnknownOptions() || args.positional().size() != 1)
        return io.usageError(
            args.error().isEmpty() ? QCoreApplication::translate("Cli", "totp tek bir ANAHTAR bekler.") : args.error());

    const auto algorithm = otpAlgorithmFromRawValue(algorithmText.toUpper());
    if (!algorithm)
        return io.usageError(QCoreApplication::translate("Cli", "Bilinmeyen algoritma: %1").arg(algorithmText));
    bool digitsOk = false, periodOk = false;
    const qint64 digits = digitsText.toLongLong(&digitsOk);
    const qint64 period = periodText.toLongLong(&periodOk);
    if (!digitsOk)
        return io.usageError(QCoreApplication::translate("Cli", "--digits bir tam sayı olmalı."));
    if (!periodOk)
        return io.usageError(QCoreApplication::translate("Cli", "--period bir tam sayı olmalı."));
    const auto at = atText.isEmpty() ? std::optional<double>(currentUnixSeconds()) : parseUnixTime(atText);
    if (!at)
        return io.usageError(QCoreApplication::translate("Cli", "--at bir Unix zamanı (saniye) olmalı."));

    QString secretText = args.positional().first();
    if (secretText == u"-"_s)
        secretText = QString::fromUtf8(io.readStandardInput()).trimmed();
    const auto secret = Base32::decode(secretText);
    if (!secret)
        return io.failure(
            QCoreApplication::translate("ManualAdd", "Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."));
    io.out << TOTP::code(*secret, *algorithm, digits, period, *at) << '\n';
    return exitOk;
}

int runParse(Io &io, Arguments args)
{
    QString passwordFile;
    if (!args.takeOption(u"--password-file"_s, passwordFile) || !args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (args.positional().size() > 1)
        return io.usageError(QCoreApplication::translate("Cli", "parse en çok bir DOSYA bekler."));
    const QString path = args.positional().value(0, u"-"_s);
    if (path == u"-"_s && passwordFile == u"-"_s)
        return io.usageError(
            QCoreApplication::translate("Cli", "Standart girdi hem dosya hem parola için kullanılamaz."));

    const bool ownBackup = path != u"-"_s && Importer::isOwnBackup(path);
    QString password;
    if (ownBackup) {
        if (passwordFile.isEmpty())
            return io.usageError(QCoreApplication::translate("Cli", "Yedek dosyası için --password-file gerekli."));
        const auto read = io.readPassword(passwordFile);
        if (!read)
            return exitFailed;
        password = *read;
    }

    // Images are searched for QR codes; the scan's own words when none holds an account.
    std::optional<QStringList> payloads;
    std::optional<ImportResult> result;
    if (path == u"-"_s) {
        const QByteArray bytes = io.readStandardInput();
        if (const QImage image = QImage::fromData(bytes); !image.isNull())
            payloads = QRScanner::read(image);
        else
            result = Importer::parseUtf8(bytes);
    } else if (!ownBackup) {
        payloads = QRScanner::readFile(path);
    }
    if (payloads) {
        const QList<ParsedAccount> accounts = Importer::fromPayloads(*payloads);
        if (accounts.isEmpty())
            return io.failure(QCoreApplication::translate("Scan", "QR kod bir 2FA hesabı içermiyor."));
        result = ImportResult(accounts);
    }
    if (!result)
        result = Importer::loadFile(path, password);
    wipeSecret(password);

    if (!result->ok())
        return io.failure(result->error().message());
    io.out << accountsJson(result->accounts(), JsonDetail::withSecrets) << '\n';
    return exitOk;
}

} // namespace

void installTranslator(QCoreApplication &app)
{
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale::Language language
        = languages.isEmpty() ? QLocale::system().language() : QLocale(languages.first()).language();
    if (language == QLocale::Turkish)
        return;
    const QString name = language == QLocale::Spanish ? u"es"_s : u"en"_s;
    auto *translator = new QTranslator(&app);
    if (translator->load(u":/i18n/quillmint_"_s + name + u".qm"_s))
        QCoreApplication::installTranslator(translator);
}

bool isCommand(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    return !first.startsWith("quillmint:") && first != "--background";
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"Quillmint"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMINT_VERSION));
    installTranslator(app);

    Io io;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == u"--help"_s || arguments.first() == u"-h"_s) {
        io.out << usage();
        return exitOk;
    }
    if (arguments.first() == u"--version"_s) {
        io.out << "quillmint " << QCoreApplication::applicationVersion() << '\n';
        return exitOk;
    }

    const QString command = arguments.takeFirst();
    Arguments args(arguments);
    if (command == u"totp"_s)
        return runTotp(io, args);
    if (command == u"parse"_s)
        return runParse(io, args);
    if (const auto status = runStoreCommand(io, command, args))
        return *status;
    return io.usageError(QCoreApplication::translate("Cli", "Bilinmeyen komut: %1").arg(command) + u"\n\n"_s + usage());
}

} // namespace Cli
