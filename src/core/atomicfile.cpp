#include "core/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

// The file that is really replaced: the target of a symbolic link (followed to its end), so that a
// link the user made keeps pointing at the settings.
QString resolved(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

int fail(const Fault &fault, Step step)
{
    return fault ? fault(step) : 0;
}

} // namespace

std::optional<QString> write(const QString &path, const QByteArray &bytes, mode_t mode, const Fault &fault)
{
    const QString target = resolved(path);
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temporary = QFile::encodeName(info.absolutePath() + u"/." + info.fileName() + u".XXXXXX");
    const auto failure
        = [&path](int error) -> QString { return QDir::toNativeSeparators(path) + u": " + qt_error_string(error); };

    int fd = -1;
    if (int error = fail(fault, Step::create); error != 0)
        return failure(error);
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    // Everything up to the rename leaves the old file alone; the half-written copy goes.
    const auto abandon = [&](int error) -> QString {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return failure(error);
    };

    if (::fchmod(fd, mode) != 0)
        return abandon(errno);
    if (int error = fail(fault, Step::write); error != 0)
        return abandon(error);
    // Unbuffered: a full disk shows at the write that meets it, not in a buffer flushed later.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return abandon(written < 0 ? errno : ENOSPC);
        done += written;
    }
    if (int error = fail(fault, Step::sync); error != 0)
        return abandon(error);
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (int error = fail(fault, Step::close); error != 0)
        return abandon(error);
    // A network file system may report a failed write only here; the descriptor is gone either way.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);
    if (int error = fail(fault, Step::rename); error != 0)
        return abandon(error);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return abandon(errno);

    // The new file is in place now; without this the rename itself may not outlive a power cut.
    if (int error = fail(fault, Step::syncFolder); error != 0)
        return failure(error);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return failure(errno);
    const int synced = ::fsync(dir);
    const int syncError = errno;
    ::close(dir);
    if (synced != 0)
        return failure(syncError);
    return std::nullopt;
}

} // namespace AtomicFile
