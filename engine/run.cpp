#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "run_files.h"

namespace engine {
namespace {

using tarnel::ResultCode;

std::string rtrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
        s.pop_back();
    return s;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string pathField(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > tarnel::kPathFieldWidth)
        line.resize(tarnel::kPathFieldWidth);
    return rtrim(line);
}

void say(const Console &console, const std::string &text)
{
    if (console.failure)
        *console.failure << "tarnel: " << text << '\n' << std::flush;
}

std::string withExtension(const std::string &path, std::string_view extension)
{
    const PathParts parts = splitPath(path);
    return parts.drive + parts.directory + parts.name + std::string(extension);
}

} // namespace

PathParts splitPath(const std::string &path)
{
    PathParts parts;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    std::size_t nameStart = start;
    for (std::size_t i = start; i < path.size(); ++i)
        if (isSeparator(path[i]))
            nameStart = i + 1;
    parts.directory = path.substr(start, nameStart - start);
    const std::string file = path.substr(nameStart);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    parts.drive = rtrim(parts.drive);
    parts.directory = rtrim(parts.directory);
    parts.name = rtrim(parts.name);
    parts.extension = rtrim(parts.extension);
    return parts;
}

std::string versionField(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    line.resize(tarnel::kVersionFieldWidth, ' ');
    return line;
}

std::string dateTimeLine(const DateTime &t)
{
    static const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    if (t.month < 1 || t.month > 12)
        return {};
    char buf[128];
    std::snprintf(buf, sizeof buf, "%15sDate:  %s %02d, %04d     Time:  %02d:%02d:%02d", "", kMonths[t.month - 1],
                  t.day, t.year, t.hour, t.minute, t.second);
    return buf;
}

void writeConsoleBanner(ReportWriter &console)
{
    console.line(" VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM TARNEL");
    console.line(" VERSION 7");
    console.blank(2);
}

void writeBanner(ReportWriter &report, const std::string &version)
{
    const std::string rule = "     " + std::string(73, '=');
    const std::string indent(20, ' ');
    report.line(rule);
    report.blank();
    report.line(indent + "  TARNEL for Windows, Version " + version);
    report.blank();
    report.line(indent + "VERTICALLY LOADED DRILLED SHAFT ANALYSIS");
    report.blank();
    report.line(rule);
    report.blank(2);
}

void writeFileNames(ReportWriter &report, const Options &options)
{
    auto named = [](const std::string &path) {
        const PathParts p = splitPath(path);
        return p.name + p.extension;
    };
    const PathParts in = splitPath(options.projectFile);
    report.line("     Path to file locations      : " + in.drive + in.directory);
    report.line("     Name of input data file     : " + named(options.projectFile));
    report.line("     Name of output file         : " + named(options.reportFile));
    report.line("     Name of plot output file    : " + named(options.plotFile));
    report.line("     Name of runtime file        : " + named(options.runtimeFile));
    report.blank(2);
}

void DATESTAMP(ReportWriter &report, const DateTime &now)
{
    const std::string rule = "     " + std::string(73, '-');
    report.line(rule);
    report.line(std::string(26, ' ') + "Time and Date of Analysis");
    report.line(rule);
    const std::string when = dateTimeLine(now);
    if (!when.empty())
        report.line(when);
    report.blank();
}

DateTime localNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Options runOptions(const RunFiles &files)
{
    Options options;
    options.version = files.VERSION;
    options.projectFile = files.INFILE;
    options.reportFile = files.OUTFILE;
    options.plotFile = files.PLOTFILE;
    options.runtimeFile = files.RUNFILE;
    options.when = localNow();
    return options;
}

Options optionsBeside(const std::string &projectPath)
{
    using tarnel::RunFile;
    RunFiles files{versionField(tarnel::kVersion), projectPath, withExtension(projectPath, tarnel::extension(RunFile::Report)),
                   withExtension(projectPath, tarnel::extension(RunFile::PlotData)),
                   withExtension(projectPath, tarnel::extension(RunFile::RunTime))};
    return runOptions(files);
}

ResultCode runProject(std::istream &project, const RunFiles &files, const Console &console,
                      const std::string &tzdataPath)
{
    RunFileWriter writer({files.OUTFILE, files.PLOTFILE, files.RUNFILE, tzdataPath});
    if (!writer.start()) {
        say(console, writer.failure());
        return ResultCode::kCannotOpen;
    }
    const std::string text(std::istreambuf_iterator<char>(project), {});
    Options options = runOptions(files);
    options.echo = console.echo != nullptr;
    const RunOutput output = analyse(text, options, writer.streams());
    if (console.echo)
        *console.echo << output.console << std::flush;
    if (output.result == ResultCode::kInternalError) {
        say(console, "internal error: " + output.failure);
        return output.result; // the old files stay
    }
    if (!writer.write(output)) {
        say(console, writer.failure());
        return ResultCode::kCannotOpen;
    }
    return output.result;
}

ResultCode runWithFiles(const RunFiles &files, const Console &console, const std::string &tzdataPath)
{
    // Binary mode: the engine's own files end their lines with LF only.
    std::ifstream input(files.INFILE, std::ios::binary);
    if (files.INFILE.empty() || !input) {
        say(console, "cannot open the project file '" + files.INFILE + "': " + std::strerror(errno));
        return ResultCode::kCannotOpen;
    }
    return runProject(input, files, console, tzdataPath);
}

ResultCode runFromHandOff(const Console &console)
{
    ReportWriter echo(console.echo);
    writeConsoleBanner(echo);
    std::ifstream names(tarnel::kNamesFile, std::ios::binary);
    if (!names) {
        say(console, std::string(tarnel::kNamesFile) + " not found in the current folder");
        return ResultCode::kNoHandOff;
    }
    RunFiles files;
    std::string line;
    if (!std::getline(names, line)) {
        say(console, std::string(tarnel::kNamesFile) + " has no version line");
        return ResultCode::kNoHandOff;
    }
    files.VERSION = versionField(line);
    // Lines 2 to 5 in the order of tarnel::RunFile.
    std::string *const fields[] = {&files.INFILE, &files.OUTFILE, &files.PLOTFILE, &files.RUNFILE};
    static_assert(std::extent_v<decltype(fields)> + 1 == tarnel::kNamesLines);
    bool complete = true;
    for (std::string *field : fields) {
        if (!std::getline(names, line)) {
            complete = false;
            break;
        }
        *field = pathField(line);
    }
    names.close();

    if (!complete) {
        struct Question {
            int emptyLines;
            const char *text;
            std::string *answer;
        };
        const Question questions[] = {{1, "ENTER THE NAME FOR THE INPUT FILE", &files.INFILE},
                                      {1, "ENTER A NAME FOR THE OUTPUT FILE:", &files.OUTFILE},
                                      {2, "ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.", &files.PLOTFILE}};
        for (const Question &q : questions) {
            if (console.prompt) {
                for (int i = 0; i < q.emptyLines; ++i)
                    *console.prompt << '\n';
                *console.prompt << "       " << q.text << "\n ENTER >" << std::flush;
            }
            if (!console.answers || !std::getline(*console.answers, line)) {
                say(console, std::string(tarnel::kNamesFile) +
                                 " is incomplete and no file names were given at the console");
                return ResultCode::kNoFileNames;
            }
            *q.answer = pathField(line);
        }
        // The fallback does not ask for the run-time file; keep it beside the project.
        if (files.RUNFILE.empty())
            files.RUNFILE = withExtension(files.INFILE, tarnel::extension(tarnel::RunFile::RunTime));
    }
    return runWithFiles(files, console);
}

} // namespace engine
