#pragma once

#include <QString>

class MainWindow;
class Store;

/// Demo mode: the application runs with fixed demonstration accounts, writes one picture of the
/// main window per section into the folder named by QUILLMINT_SNAPSHOT and exits. Nothing of the
/// user's files, settings or keyring is read or written.
namespace Snapshot {

/// Whether QUILLMINT_SNAPSHOT is present at all (an empty value counts).
bool active();
/// QUILLMINT_SNAPSHOT_DARK is present.
bool dark();
/// QUILLMINT_SNAPSHOT_WIDTH as a number, 1200 when absent or unreadable.
double width();

/// Fills the store with the eight demonstration accounts and their keys, in memory only.
void loadDemo(Store &store);
/// Starts the capture run when demo mode is on; the process exits with status 0 when it ends.
void runIfRequested(MainWindow &window, Store &store);

} // namespace Snapshot
