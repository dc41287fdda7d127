// `import` hands the file over to the running application on the bus, so it is the one command that
// needs the application module; the quick command line (libquillmint-cli.so) has every other.
#include "app/cli.h"
#include "app/clicommon.h"
#include "app/singleinstance.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace Cli {

namespace {

int runImport(Io &io, Arguments args)
{
    QString passwordFile;
    if (!args.takeOption(u"--password-file"_s, passwordFile) || !args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (args.positional().size() != 1)
        return io.usageError(QCoreApplication::translate("Cli", "import tek bir DOSYA bekler."));
    ImportInput input;
    if (const auto status = readImportInput(io, args.positional().first(), passwordFile, input))
        return *status;
    // Before the file is judged: one the running application would refuse is not worth reading through.
    if (const auto problem = SingleInstance::importSizeProblem(input.bytes.size()))
        return io.failure(*problem);
    // Judged here before the hand-over, so the exit status tells a script whether the file imports.
    const ImportOutcome outcome = importBytes(input.bytes, input.fileName, input.passwordText());
    if (!outcome.ok())
        return io.failure(outcome.error);
    if (const auto error = SingleInstance::handOverImport(input.bytes, input.fileName, input.passwordText()))
        return io.failure(*error);
    if (outcome.skips.any())
        io.err << outcome.skips.message() << '\n';
    return exitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    return run(argc, argv, &runImport);
}

} // namespace Cli
