#include "run_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <system_error>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Six characters for a temporary's name; unique enough that O_EXCL rarely has to try again,
// also between threads and processes writing into one folder at once.
std::string randomSuffix(const void *owner, int attempt)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ reinterpret_cast<std::uintptr_t>(owner) ^
                      (std::hash<std::thread::id>()(std::this_thread::get_id()) << 7) ^
                      (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ull);
    // splitmix64
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, ' ');
    for (char &c : s) {
        c = kChars[x % 62];
        x /= 62;
    }
    return s;
}

} // namespace

PendingFile::PendingFile(std::string target) : m_target(std::move(target)) {}

PendingFile::~PendingFile()
{
    if (m_previous >= 0)
        ::close(m_previous);
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool PendingFile::create()
{
    if (created())
        return m_error.empty();
    const std::size_t slash = m_target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string prefix = m_target.substr(0, nameStart) + "." + m_target.substr(nameStart) + ".";
    // The new file gets the old one's permissions, as rewriting it in place would keep them;
    // a first one gets those the user's umask gives (mkstemp would give 0600).
    struct stat old{};
    const bool replacing = ::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + randomSuffix(this, attempt);
        const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = name;
            // The umask may have taken bits the old file has; changing the mode costs a
            // journal entry, so only then.
            struct stat created{};
            if (replacing && (::fstat(fd, &created) != 0 || (created.st_mode & 07777) != mode))
                ::fchmod(fd, mode);
            if (replacing) // unreadable, it is freed by the rename as before
                m_previous = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            return true;
        }
        if (errno != EEXIST) {
            fail(errno);
            return false;
        }
    }
    fail(EEXIST);
    return false;
}

bool PendingFile::write(std::string_view text)
{
    if (m_fd < 0 && !m_closed)
        fail(EBADF); // nothing written is ever dropped unseen: the file fails instead
    if (m_fd < 0 || !m_error.empty())
        return false;
    const char *data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool PendingFile::close()
{
    if (m_fd >= 0) {
        if (::close(m_fd) != 0 && errno != EINTR)
            fail(errno);
        m_fd = -1;
        m_closed = true;
    }
    if (!m_closed && m_error.empty())
        fail(EBADF);
    return m_closed && m_error.empty();
}

bool PendingFile::commit()
{
    if (!m_closed || !m_error.empty())
        return false;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        return false;
    }
    m_temporary.clear();
    return true;
}

int PendingFile::releasePrevious()
{
    return std::exchange(m_previous, -1);
}

void PendingFile::fail(int error)
{
    if (m_error.empty())
        m_error = std::strerror(error);
}

RunFileWriter::Worker::Worker() : m_thread([this] { run(); }) {}

RunFileWriter::Worker::~Worker()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RunFileWriter::Worker::post(std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void RunFileWriter::Worker::drain()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_idle.wait(hold, [this] { return m_tasks.empty() && !m_busy; });
}

void RunFileWriter::Worker::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty())
            return; // stopping, and all done
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        hold.unlock();
        task(); // file work only: failures stay with the files, for write() to tell
        hold.lock();
        m_busy = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
}

std::streamsize RunFileWriter::FileBuffer::xsputn(const char *text, std::streamsize count)
{
    // Written here, not on the worker: handing pieces over cost more than it saved. The
    // worker may still be making the temporaries.
    m_writer.created();
    m_file.write(std::string_view(text, static_cast<std::size_t>(count)));
    return count; // a failure stays with the file, for write() to tell
}

RunFileWriter::FileBuffer::int_type RunFileWriter::FileBuffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char one = traits_type::to_char_type(c);
        xsputn(&one, 1);
    }
    return traits_type::not_eof(c);
}

RunFileWriter::RunFileWriter(const RunTargets &targets)
    : m_report("report file", targets.report, *this), m_plot("plot data file", targets.plot, *this),
      m_runtime("run-time file", targets.runtime, *this), m_tzdata("t-z data file", targets.tzdata, *this)
{
}

RunFileWriter::~RunFileWriter() = default;

void RunFileWriter::created()
{
    if (m_worker && !m_temporariesMade) {
        m_worker->drain();
        m_temporariesMade = true;
    }
}

bool RunFileWriter::start()
{
    if (!m_worker) {
        try {
            m_worker = std::make_unique<Worker>();
        } catch (const std::system_error &) {
            return open(); // no thread to be had: all on the analysis's own
        }
    }
    m_worker->post([this] {
        for (Output *out : {&m_report, &m_plot, &m_runtime, &m_tzdata})
            if (!out->file.target().empty())
                out->file.create();
    });
    return true;
}

bool RunFileWriter::failed(const std::string &what, const Output &out, const std::string &reason)
{
    m_failure = what + " the " + out.role + " '" + out.file.target() + "'" + (what == "writing" ? " failed: " : ": ") +
                reason;
    return false;
}

bool RunFileWriter::open()
{
    for (Output *out : {&m_report, &m_plot, &m_runtime}) {
        if (out->file.created())
            continue; // a failed write into it is write()'s to tell
        if (out->file.target().empty())
            return failed("cannot open", *out, std::strerror(ENOENT));
        if (!out->file.create())
            return failed("cannot open", *out, out->file.error());
    }
    return true;
}

bool RunFileWriter::write(const RunOutput &output)
{
    created();
    if (!open())
        return false;
    std::vector<Output *> written = {&m_runtime, &m_report, &m_plot};
    if (output.tzdataWritten) {
        if (m_tzdata.file.target().empty())
            return failed("cannot open", m_tzdata, std::strerror(ENOENT));
        if (!m_tzdata.file.create())
            return failed("cannot open", m_tzdata, m_tzdata.file.error());
        written.insert(written.begin(), &m_tzdata);
    }
    const std::pair<Output *, const std::string *> texts[] = {
        {&m_tzdata, &output.tzdata}, {&m_runtime, &output.runtime}, {&m_report, &output.report}, {&m_plot, &output.plot}};
    for (const auto &[out, text] : texts)
        if (std::find(written.begin(), written.end(), out) != written.end() &&
            !(out->file.write(*text) && out->file.close()))
            return failed("writing", *out, out->file.error());
    // Replaced, a previous file is freed when its last descriptor closes, which on a large
    // file costs more than writing it: every other one on the worker while this thread goes
    // on replacing, the rest after the last rename.
    std::vector<int> previous;
    bool ok = true;
    for (Output *out : written) {
        if (!out->file.commit()) {
            ok = failed("cannot replace", *out, out->file.error());
            break;
        }
        const int fd = out->file.releasePrevious();
        if (fd < 0)
            continue;
        if (m_worker && previous.size() % 2 == 0)
            m_worker->post([fd] { ::close(fd); });
        previous.push_back(fd);
    }
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!m_worker || i % 2 == 1)
            ::close(previous[i]);
    return ok;
}

bool writeRunFiles(const RunTargets &targets, const RunOutput &output, std::string *failure)
{
    RunFileWriter writer(targets);
    const bool ok = writer.write(output);
    if (!ok && failure)
        *failure = writer.failure();
    return ok;
}

} // namespace engine
