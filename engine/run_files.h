#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace engine {

/// Where "TZDATA.DAT" goes: each t-z run replaces what the run before it wrote.
class TzDataFile {
public:
    virtual ~TzDataFile() = default;
    /// An empty stream for the next t-z run; null when the curves cannot be kept.
    virtual std::ostream *rewrite() = 0;
};

/// An output file of a run, written under a temporary name in the target's folder
/// (".NAME.XXXXXX") that replaces the target only on commit(), so the old file stays whole
/// until the new one is complete. An uncommitted temporary is removed with the object; one
/// left by a killed process keeps its unique name, which no run reads.
class PendingFile : public TzDataFile {
public:
    explicit PendingFile(std::string target);
    ~PendingFile() override;
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    /// Creates the temporary, with the target's permissions when the target exists. False
    /// with the system's reason in error().
    bool create();
    bool created() const { return m_fd >= 0 || m_closed; }
    /// The temporary's stream. It keeps nothing back: the writers hand it whole batches.
    std::ostream &stream() { return m_stream; }
    /// Creates the temporary on the first call, empties it on the next ones.
    std::ostream *rewrite() override;
    /// Closes the temporary; false when it could not be created or a write or the close failed.
    bool close();
    /// Renames the closed temporary over the target.
    bool commit();

    const std::string &target() const { return m_target; }
    /// The system's reason for the first failure; empty while all is well.
    const std::string &error() const { return m_error; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(PendingFile &file) : m_file(file) {}

    protected:
        std::streamsize xsputn(const char *s, std::streamsize n) override;
        int_type overflow(int_type c) override;

    private:
        PendingFile &m_file;
    };

    bool writeAll(const char *data, std::size_t size);
    void fail(int error);

    std::string m_target, m_temporary;
    int m_fd = -1;
    bool m_closed = false;
    std::string m_error;
    Buffer m_buffer{*this};
    std::ostream m_stream{&m_buffer};
};

} // namespace engine
