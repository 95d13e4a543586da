#pragma once
// The analysis as a function: a project's text in, the run's files as text out. No file, no
// current folder, no console and no state outside the call, so any number of threads may
// analyse at once. Standard library only (and handoff.h): the program links it in-process.

#include <atomic>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "handoff.h"

namespace engine {

struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

/// The machine's local date and time now.
DateTime localNow();

/// What the head of the report names; nothing here is opened.
struct Options {
    /// The version line of names.dat; the banner shows its first 12 characters, padded.
    std::string version = tarnel::kVersion;
    /// The run's files as the file-name block shows them (their folders dropped, but the
    /// project's, which is the path line).
    std::string projectFile, reportFile, plotFile, runtimeFile;
    /// The time and date of the analysis; a month outside 1 to 12 leaves the line out.
    DateTime when;
    /// Keep the console echo (soil information and capacity rows) in RunOutput::console.
    bool echo = false;
    /// Polled once per trial diameter: set, the analysis stops and returns kCancelled.
    const std::atomic<bool> *cancel = nullptr;
};

/// Options for a project at projectPath with its run files beside it under the same base
/// name, as tarnel-engine runs it, timed now.
Options optionsBeside(const std::string &projectPath);

/// The run's files as they would be written; tzdata is "TZDATA.DAT", written only when
/// tzdataWritten (a run without a t-z analysis leaves an existing one alone).
struct RunOutput {
    std::string report, plot, runtime, tzdata;
    bool tzdataWritten = false;
    tarnel::ResultCode result = tarnel::ResultCode::kInternalError;
    std::string console; // the echo, when Options::echo
    std::string failure; // what went wrong, with kInternalError
};

/// The whole analysis of one project file's text. Never throws: an unexpected failure comes
/// back as kInternalError with empty outputs, a cancel as kCancelled with empty outputs.
RunOutput analyse(const std::string &projectText, const Options &options = {});

/// Where a caller that writes the run's files takes the report, the plot data and the
/// run-time notes while they are made, in pieces of about kStreamBatch bytes; RunOutput's
/// strings for the channels streamed stay empty. TZDATA.DAT and the echo come back whole. A
/// run that fails (kInternalError) or is cancelled may have streamed part of its output.
struct OutputStreams {
    std::ostream *report = nullptr, *plot = nullptr, *runtime = nullptr;
};
inline constexpr std::size_t kStreamBatch = 64 * 1024;

/// analyse, with the channels named in streams written there as they grow.
RunOutput analyse(const std::string &projectText, const Options &options, const OutputStreams &streams);

/// Called with the number of analyses finished and the number in all.
using BatchProgress = std::function<void(std::size_t done, std::size_t total)>;

/// Analyses every text on `threads` worker threads (0: one per core) with the same options
/// (their cancel replaced by `cancel`) and returns the outputs in the order of the texts.
/// The calling thread only waits: it calls progress, at most once every 50 ms, and nothing
/// runs a callback on a worker. When cancel is set, analyses not yet begun come back as
/// kCancelled and those under way stop at their next trial diameter, also as kCancelled; a
/// failure of one project never stops the others.
std::vector<RunOutput> analyseMany(const std::vector<std::string> &texts, unsigned threads = 0,
                                   const BatchProgress &progress = {}, const std::atomic<bool> *cancel = nullptr,
                                   const Options &options = {});

} // namespace engine
