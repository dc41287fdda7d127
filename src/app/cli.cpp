#include "app/cli.h"

#include "app/clicommon.h"
#include "core/base32.h"
#include "core/crypto.h"
#include "core/totp.h"
#include "core/wipe.h"
#include "system/applanguage.h"

#include <QCoreApplication>
#include <QLocale>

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
        "  quillmint code [ARAMA] [--at UNIX] [--password-file D]\n"
        "                                            eşleşen ilk hesabın kodunu yazar\n"
        "  quillmint list [--json]                   hesapları listeler (anahtarlar asla yazılmaz)\n"
        "  quillmint import DOSYA [--password-file D]\n"
        "                                            hesapları çalışan uygulamada gözden geçirmeye sunar\n"
        "  quillmint export DOSYA --password-file D [--owner-password-file D]\n"
        "                                            bütün hesapların şifreli yedeğini yazar\n"
        "  quillmint export DOSYA --links [--owner-password-file D]\n"
        "                                            her hesap için bir otpauth bağlantısı yazar (şifresiz)\n"
        "  quillmint --help | --version\n"
        "\n"
        "Parolalar argüman olarak alınmaz: --password-file - standart girdinin ilk satırını okur.\n"
        "Kilit açıkken code ve export önce oturum parolanı ister: terminalden ya da code için\n"
        "--password-file, export için --owner-password-file ile verilen dosyadan.\n"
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

    // A key from standard input is read the careful way passwords are, and every copy of it is wiped.
    const QString &argument = args.positional().first();
    const bool fromInput = argument == u"-"_s;
    const std::optional<SecretText> input = fromInput ? io.readSecret(argument) : std::nullopt;
    const QStringView secretText
        = !fromInput ? QStringView(argument) : (input ? QStringView(input->text()).trimmed() : QStringView());
    std::optional<QByteArray> secret = Base32::decode(secretText);
    if (!secret)
        return io.failure(
            QCoreApplication::translate("ManualAdd", "Anahtar geçersiz. Yalnız A–Z ve 2–7 karakterleri olur."));
    io.out << TOTP::code(*secret, *algorithm, digits, period, *at) << '\n';
    wipeSecret(*secret);
    return exitOk;
}

int runParse(Io &io, Arguments args)
{
    QString passwordFile;
    if (!args.takeOption(u"--password-file"_s, passwordFile) || !args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (args.positional().size() > 1)
        return io.usageError(QCoreApplication::translate("Cli", "parse en çok bir DOSYA bekler."));
    ImportInput input;
    if (const auto status = readImportInput(io, args.positional().value(0, u"-"_s), passwordFile, input))
        return *status;
    const ImportOutcome outcome = importBytes(input.bytes, input.fileName, input.passwordText());
    if (!outcome.ok())
        return io.failure(outcome.error);
    io.out << accountsJson(outcome.accounts, JsonDetail::withSecrets) << '\n';
    if (outcome.skips.any())
        io.err << outcome.skips.message() << '\n';
    return exitOk;
}

} // namespace

void installTranslator(QCoreApplication &app)
{
    AppLanguages::install(app);
}

int run(int argc, char *argv[], Command import)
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
    if (command == u"import"_s && import)
        return import(io, args);
    if (const auto status = runStoreCommand(io, command, args))
        return *status;
    return io.usageError(QCoreApplication::translate("Cli", "Bilinmeyen komut: %1").arg(command) + u"\n\n"_s + usage());
}

int quickMain(int argc, char *argv[])
{
    // One run asks for a few codes at most: OpenSSL would cost it more to load than all the rest.
    Crypto::useHmac(Crypto::hmacByGlib);
    return run(argc, argv, nullptr);
}

} // namespace Cli
