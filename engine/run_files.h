#pragma once
// The one writer of a run's files, for the entry point, tarnel-engine and every other caller
// that puts an analysis (analyse.h) on disk.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>

#include "analyse.h"

namespace engine {

/// An output file of a run, written under a temporary name in the target's folder
/// (".NAME.XXXXXX") that replaces the target only on commit(), so the old file stays whole
/// until the new one is complete. An uncommitted temporary is removed with the object; one
/// left by a killed process keeps its unique name, which no run reads.
class PendingFile {
public:
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    /// Creates the temporary, with the target's permissions when the target exists. False
    /// with the system's reason in error().
    bool create();
    bool created() const { return m_fd >= 0 || m_closed; }
    /// Appends to the temporary; false once a write failed.
    bool write(std::string_view text);
    /// Closes the temporary; false when it could not be created or a write or the close failed.
    bool close();
    /// Renames the closed temporary over the target.
    bool commit();
    /// The target as it was when the temporary was created, held open since, or -1. Its
    /// contents are freed when the last descriptor closes after commit(): whoever closes it
    /// does the freeing, which on a large file costs more than writing it.
    int releasePrevious();

    const std::string &target() const { return m_target; }
    /// The system's reason for the first failure; empty while all is well.
    const std::string &error() const { return m_error; }

private:
    void fail(int error);

    std::string m_target, m_temporary;
    int m_fd = -1;
    int m_previous = -1;
    bool m_closed = false;
    std::string m_error;
};

/// Where a run's files go. tzdata is "TZDATA.DAT" in the folder the run belongs to.
struct RunTargets {
    std::string report, plot, runtime, tzdata;
};

/// A run's files replaced only when all are complete: a failed write, a full disk or a killed
/// process leave the previous ones whole.
class RunFileWriter {
public:
    explicit RunFileWriter(const RunTargets &targets);
    ~RunFileWriter();
    RunFileWriter(const RunFileWriter &) = delete;
    RunFileWriter &operator=(const RunFileWriter &) = delete;

    /// Creates the report's, the plot data's and the run-time notes' temporaries, in this
    /// order, before the analysis: a folder that takes no file is told at once.
    bool open();
    /// Writes the output into them (and into TZDATA.DAT's when the run wrote one), closes
    /// them all, then puts them in place, the plot data file last: the program takes results
    /// as current when the .tnp is not older than the project, and TZDATA.DAT as the run's
    /// when it is not newer than the .tnp. Stopped between two renames, the old .tnp still
    /// stands for results older than the project, not for a mix of two runs.
    bool write(const RunOutput &output);
    /// Why open() or write() failed, one line naming the file and the system's reason.
    const std::string &failure() const { return m_failure; }
    /// For a run that streams (analyse() with streams()): starts a thread of the writer's own
    /// that creates the temporaries (TZDATA.DAT's too, removed when the run has no t-z
    /// curves) while the analysis begins, and at the end frees half of the previous files
    /// while this thread replaces them. A file that cannot be created is told by write().
    /// Without a thread to be had, open().
    bool start();
    /// Streams into the temporaries, for analyse(): the output goes to disk as the analysis
    /// runs instead of waiting in memory for its end. A failed write shows in write().
    OutputStreams streams() { return {&m_report.stream, &m_plot.stream, &m_runtime.stream}; }

private:
    // Runs file work on a thread of its own, in the order given; the thread ends with the
    // writer.
    class Worker {
    public:
        Worker(); // throws std::system_error when no thread can be had
        ~Worker();
        void post(std::function<void()> task);
        /// Waits until everything posted is done.
        void drain();

    private:
        void run();

        std::mutex m_lock;
        std::condition_variable m_wake, m_idle;
        std::deque<std::function<void()>> m_tasks;
        bool m_busy = false, m_stopping = false;
        std::thread m_thread; // last: starts when the rest is ready
    };
    // Hands what a stream is given straight to the file: the analysis writes in large pieces.
    class FileBuffer : public std::streambuf {
    public:
        FileBuffer(PendingFile &file, RunFileWriter &writer) : m_file(file), m_writer(writer) {}

    protected:
        std::streamsize xsputn(const char *text, std::streamsize count) override;
        int_type overflow(int_type c) override;

    private:
        PendingFile &m_file;
        RunFileWriter &m_writer;
    };
    struct Output {
        Output(const char *role, const std::string &target, RunFileWriter &writer)
            : role(role), file(target), buffer(file, writer), stream(&buffer)
        {
        }
        const char *role;
        PendingFile file;
        FileBuffer buffer;
        std::ostream stream;
    };
    bool failed(const std::string &what, const Output &out, const std::string &reason);
    // Waits, once, for the worker to have made the temporaries (or failed to).
    void created();

    Output m_report, m_plot, m_runtime, m_tzdata;
    std::string m_failure;
    bool m_temporariesMade = false;
    std::unique_ptr<Worker> m_worker; // after the files: ends before them
};

/// open() and write() of a RunFileWriter, for output already in hand.
bool writeRunFiles(const RunTargets &targets, const RunOutput &output, std::string *failure = nullptr);

} // namespace engine
