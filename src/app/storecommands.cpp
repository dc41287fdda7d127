#include "clicommon.h"

namespace Cli {

std::optional<int> runStoreCommand(Io &, const QString &, Arguments &) { return std::nullopt; }

} // namespace Cli
