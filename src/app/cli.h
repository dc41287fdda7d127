#pragma once

class QCoreApplication;
class QString;

/// The `quillmint` command line. Exit status: 0 done, 1 the operation failed, 2 usage error.
namespace Cli {

/// Every command; `import` hands over to the running application on the bus, so this is in the
/// application module only.
int main(int argc, char *argv[]);
/// Every command but `import`, with QtCore alone: what libquillmint-cli.so runs.
int quickMain(int argc, char *argv[]);

/// Checks the owner's password against the PAM configuration in `dir` rather than the system's.
/// Only test programs call it; the shipped program never does.
void usePamConfigDir(const QString &dir);

/// Messages follow the system's message language when we speak it, and are English otherwise.
void installTranslator(QCoreApplication &app);

} // namespace Cli
