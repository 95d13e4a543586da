#include "filewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes on every path out, so that no failure leaks a descriptor.
class TFd {
public:
    explicit TFd(int fd = -1) : m_fd(fd) {}
    ~TFd() { reset(); }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    /// Closes now and says whether the close succeeded (NFS reports a failed write there).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

TWriteResult failed(int code) { return TWriteResult{systemReason(code)}; }

// A name no other writer picks: ".NAME." and twelve hex digits, in the target's folder.
QByteArray hiddenName(const QByteArray &folder, const QByteArray &name)
{
    return folder + "/." + name + "." +
           QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16);
}

// Makes the rename itself survive a machine crash; file systems that cannot sync a folder
// lose nothing by it.
void syncFolder(const QByteArray &folder)
{
    TFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

struct TTarget {
    QByteArray path, folder, name;
    mode_t mode = 0;  // the old file's permissions
    bool exists = false;
};

// Writes, flushes to disk and keeps the permissions: what both ways of writing share.
bool fill(int fd, const TTarget &target, QByteArrayView bytes)
{
    if (target.exists)
        ::fchmod(fd, target.mode); // a failure only leaves the default permissions
    return writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// A file without a name until it is complete: a process killed while writing leaves
// nothing. Linux only; nullopt where the folder's file system cannot do it or /proc, through
// which the file gets its name, is missing.
std::optional<TWriteResult> writeUnnamed(const TTarget &target, QByteArrayView bytes)
{
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", F_OK) != 0)
        return std::nullopt;
    TFd fd(::open(target.folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return std::nullopt;
        return failed(errno);
    }
    if (!fill(fd.get(), target, bytes))
        return failed(errno);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
    auto link = [&](const QByteArray &name) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    };
    // A new file takes its name at once; an old one is replaced by a rename, which is atomic.
    if (!target.exists) {
        const int code = link(target.path);
        if (code == 0)
            return TWriteResult{};
        if (code != EEXIST)
            return failed(code);
    }
    QByteArray temporary;
    int code = 0;
    do {
        temporary = hiddenName(target.folder, target.name);
        code = link(temporary);
    } while (code == EEXIST);
    if (code != 0)
        return failed(code);
    if (::rename(temporary.constData(), target.path.constData()) != 0) {
        code = errno;
        ::unlink(temporary.constData());
        return failed(code);
    }
    return TWriteResult{};
#else
    (void)target;
    (void)bytes;
    return std::nullopt;
#endif
}

// The same with a hidden unique name from the start, removed on failure.
TWriteResult writeNamed(const TTarget &target, QByteArrayView bytes)
{
    QByteArray temporary;
    TFd fd;
    do {
        temporary = hiddenName(target.folder, target.name);
        fd.reset(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    } while (fd.get() < 0 && errno == EEXIST);
    if (fd.get() < 0)
        return failed(errno);
    auto abandon = [&](int code) {
        fd.reset();
        ::unlink(temporary.constData());
        return failed(code);
    };
    if (!fill(fd.get(), target, bytes))
        return abandon(errno);
    if (!fd.close())
        return abandon(errno);
    if (::rename(temporary.constData(), target.path.constData()) != 0)
        return abandon(errno);
    return TWriteResult{};
}

enum class TWay { Unnamed, Named };

TWriteResult writeWhole(const QString &path, QByteArrayView bytes, TWay way)
{
    if (path.isEmpty())
        return failed(ENOENT);
    QFileInfo info(path);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    TTarget target;
    target.path = QFile::encodeName(info.absoluteFilePath());
    target.folder = QFile::encodeName(info.absolutePath());
    target.name = QFile::encodeName(info.fileName());
    struct stat old{};
    if (::stat(target.path.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return failed(EISDIR);
        target.exists = true;
        target.mode = old.st_mode & 07777;
    }
    std::optional<TWriteResult> result;
    if (way == TWay::Unnamed)
        result = writeUnnamed(target, bytes);
    if (!result)
        result = writeNamed(target, bytes);
    if (result->ok())
        syncFolder(target.folder);
    return *result;
}

} // namespace

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

TWriteResult writeFileWhole(const QString &path, QByteArrayView bytes)
{
    return writeWhole(path, bytes, TWay::Unnamed);
}

TWriteResult writeFileWholeNamed(const QString &path, QByteArrayView bytes)
{
    return writeWhole(path, bytes, TWay::Named);
}

TWriteResult readFileWhole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return failed(errno ? errno : EIO);
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(errno ? errno : EIO);
    return TWriteResult{};
}
