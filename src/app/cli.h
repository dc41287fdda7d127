#pragma once

/// The `quillmint` command line. Exit status: 0 done, 1 the operation failed, 2 usage error.
namespace Cli {

int main(int argc, char *argv[]);

} // namespace Cli
