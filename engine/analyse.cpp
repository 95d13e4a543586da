#include "analyse.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "capacity.h"
#include "run.h"

namespace engine {

using tarnel::ResultCode;

namespace {

ReportWriter channel(std::ostream *stream)
{
    return stream ? ReportWriter(stream, kStreamBatch) : ReportWriter::keeping();
}

} // namespace

RunOutput analyse(const std::string &projectText, const Options &options)
{
    return analyse(projectText, options, OutputStreams{});
}

RunOutput analyse(const std::string &projectText, const Options &options, const OutputStreams &streams)
{
    RunOutput out;
    try {
        TzCurves curves;
        RunChannels ch{projectText,
                       channel(streams.report),
                       channel(streams.plot),
                       channel(streams.runtime),
                       options.echo ? ReportWriter::keeping() : ReportWriter(),
                       &curves,
                       options.cancel};
        writeBanner(ch.report, versionField(options.version));
        writeFileNames(ch.report, options);
        DATESTAMP(ch.report, options.when);
        out.result = CAPACITY(ch);
        if (out.result == ResultCode::kCancelled)
            return out;
        for (ReportWriter *streamed : {&ch.report, &ch.plot, &ch.runtime})
            streamed->flush();
        out.report = ch.report.take();
        out.plot = ch.plot.take();
        out.runtime = ch.runtime.take();
        out.console = ch.console.take();
        if (curves.written) {
            ReportWriter tzdata = ReportWriter::keeping();
            writeTzData(tzdata, curves.last, curves.si);
            out.tzdata = tzdata.take();
            out.tzdataWritten = true;
        }
    } catch (const std::exception &error) {
        out = RunOutput{};
        out.failure = error.what();
    } catch (...) {
        out = RunOutput{};
        out.failure = "unknown exception";
    }
    return out;
}

std::vector<RunOutput> analyseMany(const std::vector<std::string> &texts, unsigned threads,
                                   const BatchProgress &progress, const std::atomic<bool> *cancel,
                                   const Options &options)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kProgressEvery = std::chrono::milliseconds(50);
    const std::size_t total = texts.size();
    std::vector<RunOutput> outputs(total);
    if (total == 0)
        return outputs;
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, total));

    Options each = options;
    each.cancel = cancel;
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex lock;
    std::condition_variable finished;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < total;) {
            RunOutput &out = outputs[i];
            if (cancel && cancel->load(std::memory_order_relaxed))
                out.result = ResultCode::kCancelled;
            else
                out = analyse(texts[i], each); // never throws
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == total) {
                const std::lock_guard<std::mutex> hold(lock);
                finished.notify_one();
            }
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(threads);
    try {
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error &) {
        if (pool.empty())
            work(); // no thread to be had: this one does the work
    }
    // This thread reports progress while the workers run; callbacks never run on a worker.
    auto lastCall = Clock::now(), deadline = lastCall + kProgressEvery;
    std::size_t reported = 0;
    for (;;) {
        std::unique_lock<std::mutex> wait(lock);
        if (finished.wait_until(wait, deadline, [&] { return done.load(std::memory_order_acquire) == total; }))
            break;
        wait.unlock();
        const auto now = Clock::now();
        deadline = now + kProgressEvery;
        const std::size_t count = done.load(std::memory_order_acquire);
        if (progress && count != reported && now - lastCall >= kProgressEvery) {
            progress(count, total);
            reported = count;
            lastCall = now;
        }
    }
    for (std::thread &t : pool)
        t.join();
    if (progress && reported != total && Clock::now() - lastCall >= kProgressEvery)
        progress(total, total);
    return outputs;
}

} // namespace engine
