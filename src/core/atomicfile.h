#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

/// Replacing a file so that a reader, or the next start after a crash or a full disk, finds either
/// the old file or the whole new one, never an empty or a torn one.
namespace AtomicFile {

/// The steps of a write, in order; each one is checked.
enum class Step {
    create, // the temporary file beside the target
    write,
    sync, // the temporary file's data reaches the disk
    close,
    rename, // the temporary file takes the target's name
    syncFolder, // the new name reaches the disk
};

/// Called before each step; a non-zero errno makes that step fail as if the system had answered it.
/// Lets tests break a step that a real file system seldom breaks on demand.
using Fault = std::function<int(Step)>;

/// Writes `bytes` to a new file beside `path` (beside the file a symbolic link names, so the link
/// stays) with the permission bits `mode`, and moves it over `path`. Nothing on success; otherwise
/// the system's description of the step that failed. Up to the rename the old file stays as it was
/// and the temporary file is removed.
[[nodiscard]] std::optional<QString> write(
    const QString &path, const QByteArray &bytes, mode_t mode = 0600, const Fault &fault = {});

} // namespace AtomicFile
