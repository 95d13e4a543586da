#pragma once
// A run on files: names.dat, the project file and the run's files. The analysis itself is
// analyse() (analyse.h); this side reads and writes.

#include <istream>
#include <ostream>
#include <string>

#include "analyse.h"
#include "handoff.h"
#include "report.h"

namespace engine {

/// The files of one run, as named by names.dat (trailing blanks removed).
struct RunFiles {
    std::string VERSION; // exactly 12 characters, blank-padded
    std::string INFILE, OUTFILE, PLOTFILE, RUNFILE;
};

/// The process console as the run sees it. A null echo drops the progress echo.
struct Console {
    std::ostream *echo = nullptr;
    std::ostream *prompt = nullptr;  // the fallback's questions
    std::istream *answers = nullptr; // the fallback's answers
    std::ostream *failure = nullptr; // one-line messages when a run cannot start
};

struct PathParts {
    std::string drive, directory, name, extension;
};

/// Drive ("D:", only with a Windows-style path), directory with its leading and trailing
/// separators ('/' or '\'), base name, and extension with its point (empty when none).
PathParts splitPath(const std::string &path);

/// The first 12 characters of the version line, padded with blanks.
std::string versionField(std::string line);

/// Empty when the month is outside 1 to 12.
std::string dateTimeLine(const DateTime &t);

/// Step 2 of a run: the program's name on the console, before anything is read.
void writeConsoleBanner(ReportWriter &console);
void writeBanner(ReportWriter &report, const std::string &version);
void writeFileNames(ReportWriter &report, const Options &options);
void DATESTAMP(ReportWriter &report, const DateTime &now);

/// The head of the report as a run on these files writes it now.
Options runOptions(const RunFiles &files);

/// Reads the project from `project` whole and analyses it, the report, plot data and run-time
/// notes going into their temporaries as they are made, through the one writer
/// (run_files.h); TZDATA.DAT at tzdataPath when a t-z analysis ran. The files are put in place
/// when all are complete; on any failure the old files stay. Returns the analysis's result, or kCannotOpen with the reason on the
/// console's failure stream.
tarnel::ResultCode runProject(std::istream &project, const RunFiles &files, const Console &console,
                              const std::string &tzdataPath = tarnel::kTzDataFile);

/// runProject on the project file INFILE.
tarnel::ResultCode runWithFiles(const RunFiles &files, const Console &console,
                                const std::string &tzdataPath = tarnel::kTzDataFile);

/// Reads names.dat in the current folder (with the console fallback) and runs; TZDATA.DAT
/// goes to the current folder.
tarnel::ResultCode runFromHandOff(const Console &console);

} // namespace engine
