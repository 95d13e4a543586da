#include "run_files.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Six characters for a temporary's name; unique enough that O_EXCL rarely has to try again.
std::string randomSuffix()
{
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // splitmix64
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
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
        const std::string name = prefix + randomSuffix();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = name;
            if (replacing)
                ::fchmod(fd, old.st_mode & 07777);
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

std::ostream *PendingFile::rewrite()
{
    if (!created()) {
        if (!create())
            return nullptr;
    } else if (m_fd < 0 || !m_error.empty()) {
        return nullptr;
    } else if (::lseek(m_fd, 0, SEEK_SET) != 0 || ::ftruncate(m_fd, 0) != 0) {
        fail(errno);
        return nullptr;
    }
    m_stream.clear();
    return &m_stream;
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

bool PendingFile::writeAll(const char *data, std::size_t size)
{
    if (m_fd < 0 || !m_error.empty())
        return false;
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

void PendingFile::fail(int error)
{
    if (m_error.empty())
        m_error = std::strerror(error);
}

std::streamsize PendingFile::Buffer::xsputn(const char *s, std::streamsize n)
{
    return n > 0 && m_file.writeAll(s, static_cast<std::size_t>(n)) ? n : 0;
}

PendingFile::Buffer::int_type PendingFile::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return m_file.writeAll(&ch, 1) ? c : traits_type::eof();
}

} // namespace engine
