#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLockFile;

/// Writes bytes to path through a temporary file in the same folder that then replaces it,
/// every write and the commit checked: path holds the old bytes or the new ones, never a
/// part. False with the system's reason.
bool replaceFileWith(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

/// The name a file's original is kept under before it is replaced: "job.tnd.bak".
QString backupPath(const QString &path);
/// Copies the file at path, whole, to backupPath(path), replacing an older copy. False with
/// the system's reason when the file cannot be read or the copy cannot be written; then
/// nothing was changed.
bool keepBackup(const QString &path, QString *reason = nullptr);

/// A recovery copy left by an instance of the program that ended without a clean close.
struct TRecoveryCopy {
    QString key;             // its name in the folder, one per instance
    QString projectPath;     // the project's file name then; "NewTarnel.tnd" when never saved
    QDateTime time;          // when the copy was written last
    QString unreadFault;     // the loader's message when the project's file had not been read whole
};

/// The recovery copies of unsaved projects, kept in a folder of the user's data: one copy per
/// running instance, under a key of its own, so that instances never write over each other's
/// copy. The copy is the project file's text; the project path and the time stand beside it
/// in a small file of their own. Each instance holds a lock file on its key while it runs:
/// a copy whose lock no living process holds (killed, crashed, the machine went down) is
/// left over, and the next start offers it.
class TRecoveryStore {
public:
    explicit TRecoveryStore(QString folder);
    /// The copy stays behind for the next start; only remove() takes it away.
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore &) = delete;
    TRecoveryStore &operator=(const TRecoveryStore &) = delete;

    QString folder() const { return m_folder; }

    /// Writes this instance's copy: the text, then the path, the time and unreadFault beside
    /// it, each through a temporary file that replaces the last one, so a copy is always
    /// whole. False with the reason (folder or lock not made, disk full).
    bool save(const QString &projectPath, const std::string &text, const QString &unreadFault, const QDateTime &time,
              QString *reason = nullptr);
    /// This instance holds a copy.
    bool hasCopy() const { return m_lock != nullptr; }
    /// Removes this instance's copy; nothing when there is none.
    void remove();

    /// The copies whose instance no longer runs, newest first. Each stays locked to this store,
    /// so that no other instance offers it too, until discard() or release().
    std::vector<TRecoveryCopy> leftOver();
    /// The project text of a left-over copy; nothing, with the reason, when it cannot be read.
    std::optional<std::string> text(const TRecoveryCopy &copy, QString *reason = nullptr) const;
    /// Removes a left-over copy.
    void discard(const TRecoveryCopy &copy);
    /// Leaves a left-over copy for a later start.
    void release(const TRecoveryCopy &copy);

private:
    QString file(const QString &key, const char *suffix) const;
    void removeFiles(const QString &key) const;

    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;                    // held while this instance has a copy
    std::map<QString, std::unique_ptr<QLockFile>> m_held; // left-over copies being offered
};
