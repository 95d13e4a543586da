#pragma once

// A full disk without root: a file-size limit makes every write beyond it fail with EFBIG,
// "File too large", once SIGXFSZ (which would end the process) is ignored.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

/// Bytes a file may grow to under a limit: less than any file the tests write.
inline constexpr rlim_t kFileSizeLimit = 16;

/// The old file the failed writes must leave whole: longer than the limit, so that a writer
/// that truncated it in place would show.
inline const QByteArray kOldContent = "the old file, which every failed write must leave whole\n";

/// Lowers this process's file-size limit for the life of the object. Only the soft limit
/// moves, so it is raised back without privilege.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes = kFileSizeLimit)
    {
        m_action = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_action);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_action)(int) = SIG_DFL;
};

/// For a child process (QProcess::setChildProcessModifier, or after fork): the same limit for
/// good; no core file either when the limit is left to end the process.
inline void limitFileSize(rlim_t bytes = kFileSizeLimit, bool ignoreSignal = true)
{
    if (ignoreSignal)
        std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &size);
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
}

/// The system's text of EFBIG, as the program reports it.
inline QString fileTooLarge() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// Every name in the folder, hidden ones too: a write leaves nothing beside its target.
inline QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
