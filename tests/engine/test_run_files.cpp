// A run's files replace the old ones only when all are written: a run that fails to write, or
// is killed, leaves the previous complete results.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "result_print.h"
#include "run.h"
#include "run_files.h"
#include "whole_run.h"

namespace {

namespace fs = std::filesystem;

engine::RunFiles filesFor(const ScratchDir &dir, const std::string &project)
{
    return {engine::versionField(tarnel::kVersion), dir.file(project), dir.file("p.tno"), dir.file("p.tnp"),
            dir.file("p.tnr")};
}

// Every file of the folder by name.
std::map<std::string, std::string> folder(const fs::path &path)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::directory_iterator(path))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

std::map<std::string, std::string> without(std::map<std::string, std::string> files, const std::string &name)
{
    files.erase(name);
    return files;
}

// stiff-clay with another title and load: its results differ from the first run's in every file.
std::string secondProject(const std::string &project)
{
    return wholerun::withLine("Second run" + project.substr(project.find('\n')), 5, "3 10 150 2 2.5");
}

// stiff-clay to a proposed depth, for diameters from 3 ft to DIALIM.
std::string diametersTo(const std::string &project, const std::string &DIALIM)
{
    const std::string toDepth = wholerun::withLine(wholerun::withLine(project, 3, "2 1 1 1 1 2"), 5, "3 10 30 2 2.5");
    return wholerun::withLine(toDepth, 4, "3 " + DIALIM + " 0 0 5 3 3600000");
}

struct ChildRun {
    int status = 0;      // as waitpid gives it
    std::string failure; // what the run said on its failure stream
};

// The run in a child process, after setup() there; the child's result is its exit code.
ChildRun runInChild(const engine::RunFiles &files, const std::function<void()> &setup)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        setup();
        std::ostringstream failure;
        const tarnel::ResultCode result =
            engine::runWithFiles(files, engine::Console{nullptr, nullptr, nullptr, &failure});
        const std::string text = failure.str();
        if (!text.empty() && write(pipeFds[1], text.data(), text.size()) < 0)
            _exit(100);
        _exit(tarnel::value(result));
    }
    close(pipeFds[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.failure.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

bool hasTemporary(const fs::path &path, const std::string &target)
{
    for (const auto &entry : fs::directory_iterator(path))
        if (entry.path().filename().string().starts_with("." + target + "."))
            return true;
    return false;
}

// The largest temporary of the target: a killed run may have left others.
std::uintmax_t temporarySize(const fs::path &path, const std::string &target)
{
    std::uintmax_t size = 0;
    for (const auto &entry : fs::directory_iterator(path))
        if (entry.path().filename().string().starts_with("." + target + "."))
            size = std::max(size, entry.file_size());
    return size;
}

// Left by a killed run: ".NAME.XXXXXX" beside each of the run's files, nothing else.
void expectOnlyTemporariesBeside(const std::map<std::string, std::string> &before,
                                 const std::map<std::string, std::string> &after)
{
    for (const auto &[name, text] : after) {
        if (before.count(name)) {
            EXPECT_EQ(text, before.at(name)) << name << " was changed";
            continue;
        }
        bool temporary = false;
        for (const char *target : {"p.tno", "p.tnp", "p.tnr", "TZDATA.DAT"})
            temporary |= name.starts_with(std::string(".") + target + ".") &&
                         name.size() == std::string(target).size() + 8;
        EXPECT_TRUE(temporary) << name;
    }
    for (const auto &[name, text] : before)
        EXPECT_TRUE(after.count(name)) << name << " is gone";
}

// The folder after a complete run of project as p.tnd, which then becomes the second project.
std::map<std::string, std::string> resultsOfAFirstRun(const ScratchDir &dir, const std::string &project)
{
    writeFile(dir.file("p.tnd"), project);
    EXPECT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
    writeFile(dir.file("p.tnd"), secondProject(project));
    return folder(dir.path());
}

} // namespace

TEST(RunFiles, AFileThatCannotBeWrittenLeavesThePreviousResults)
{
    ScratchDir dir;
    const std::string project = exampleProject("stiff-clay.tnd");
    const engine::RunFiles files = filesFor(dir, "p.tnd");
    const auto before = resultsOfAFirstRun(dir, project);
    ASSERT_EQ(before.size(), 5u) << "project, report, plot data, run-time notes and t-z data";
    // The size of the largest file of the second run, from a run elsewhere.
    std::uintmax_t largest = 0;
    {
        ScratchDir elsewhere;
        writeFile(elsewhere.file("p.tnd"), secondProject(project));
        ASSERT_EQ(engine::runWithFiles(filesFor(elsewhere, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
        for (const auto &[name, text] : without(folder(elsewhere.path()), "p.tnd"))
            largest = std::max<std::uintmax_t>(largest, text.size());
    }

    // Writes beyond the file-size limit fail with EFBIG (SIGXFSZ ignored): at once, partway
    // through every file, or in the largest file alone.
    struct Case {
        const char *name;
        rlim_t limit;
    };
    const Case cases[] = {{"no byte", 0}, {"4 KB", 4096}, {"20 KB", 20000}, {"all but the largest file", largest - 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChildRun run = runInChild(files, [&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), tarnel::value(tarnel::ResultCode::kCannotOpen));
        EXPECT_TRUE(run.failure.starts_with("tarnel: writing the ")) << run.failure;
        EXPECT_NE(run.failure.find("File too large"), std::string::npos) << run.failure;
        EXPECT_EQ(std::count(run.failure.begin(), run.failure.end(), '\n'), 1) << "one line";
        EXPECT_EQ(folder(dir.path()), before) << "old results byte for byte, no temporary left";
    }

    // The same run without the limit replaces all four.
    const ChildRun run = runInChild(files, [] {});
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), tarnel::value(tarnel::ResultCode::kNormal));
    const auto after = folder(dir.path());
    EXPECT_EQ(after.size(), 5u);
    for (const char *name : {"p.tno", "p.tnp", "p.tnr", "TZDATA.DAT"})
        EXPECT_NE(after.at(name), before.at(name)) << name;
    EXPECT_NE(after.at("p.tno").find("Second run"), std::string::npos);
}

TEST(RunFiles, TzDataThatCannotBeWrittenFailsTheRun)
{
    ScratchDir dir;
    const engine::RunFiles files = filesFor(dir, "p.tnd");
    const auto before = resultsOfAFirstRun(dir, exampleProject("stiff-clay.tnd"));
    // TZDATA.DAT goes to the current folder, here one that was removed (root or not).
    const ChildRun run = runInChild(files, [&] {
        fs::create_directory(dir.path() / "gone");
        fs::current_path(dir.path() / "gone");
        fs::remove(dir.path() / "gone");
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), tarnel::value(tarnel::ResultCode::kCannotOpen));
    EXPECT_EQ(run.failure, "tarnel: cannot open the t-z data file 'TZDATA.DAT': No such file or directory\n");
    EXPECT_EQ(folder(dir.path()), before);
}

TEST(RunFiles, AKilledRunLeavesThePreviousResultsWhole)
{
    ScratchDir dir;
    const std::string project = exampleProject("stiff-clay.tnd");
    writeFile(dir.file("p.tnd"), project);
    ASSERT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
    const auto before = folder(dir.path());

    // The project comes through a pipe that stops halfway: the run has begun its files and
    // waits inside the analysis when it is killed.
    ASSERT_EQ(mkfifo(dir.file("slow.tnd").c_str(), 0600), 0);
    const auto withPipe = folder(dir.path());
    const engine::RunFiles files = filesFor(dir, "slow.tnd");
    const pid_t pid = fork();
    if (pid == 0)
        _exit(tarnel::value(engine::runWithFiles(files, engine::Console{})));
    {
        std::ofstream pipe(dir.file("slow.tnd"), std::ios::binary);
        pipe << secondProject(project).substr(0, project.size() / 2) << std::flush;
        for (int i = 0; i < 10000 && !hasTemporary(dir.path(), "p.tnp"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(hasTemporary(dir.path(), "p.tnp"));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    expectOnlyTemporariesBeside(withPipe, folder(dir.path()));

    // Killed while it writes the results of a thousand diameters, each analysed down to 30 ft in
    // a deep profile: the analysis is done in memory, so the system ends it at the moment its
    // report reaches 256 KB (SIGXFSZ beyond the file-size limit).
    const std::string many = wholerun::withLine(diametersTo(project, "502.5"), 14, "2 2500 ");
    writeFile(dir.file("many.tnd"), many);
    const auto withMany = folder(dir.path());
    const engine::RunFiles manyFiles = filesFor(dir, "many.tnd");
    constexpr rlim_t kCut = 256 * 1024;
    const pid_t worker = fork();
    if (worker == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{kCut, kCut};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(tarnel::value(engine::runWithFiles(manyFiles, engine::Console{})));
    }
    waitpid(worker, &status, 0);
    EXPECT_EQ(temporarySize(dir.path(), "p.tno"), kCut) << "killed inside the report's write";
    ASSERT_TRUE(WIFSIGNALED(status)) << "still running when killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    expectOnlyTemporariesBeside(withMany, folder(dir.path()));
    for (const char *name : {"p.tno", "p.tnp", "p.tnr", "TZDATA.DAT"})
        EXPECT_EQ(readFile(dir.file(name)), before.at(name)) << name;

    // The next run reads none of the leftovers and replaces the results.
    writeFile(dir.file("p.tnd"), secondProject(project));
    ASSERT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
    EXPECT_NE(readFile(dir.file("p.tno")).find("Second run"), std::string::npos);
}

TEST(RunFiles, TzDataOnDiskIsTheLastTzAnalysisOrTheOldFile)
{
    // TZDATA.DAT is written once, at the end of the run: with the curves of the run's last t-z
    // analysis, as far as it got, or not at all when no shaft was analysed by the t-z method.
    const std::string old = "curves of another project\n";
    const std::string belled = exampleProject("belled-clay-shale.tnd");
    const std::string tzThenAnotherLayer = wholerun::withLine(belled, 4, "4 10 2.5 30 5 0 4000000");
    // The same shaft to the last diameter that the run above completes (9.5 ft).
    const std::string lastCompleteDiameter = wholerun::withLine(belled, 4, "4 9.5 2.5 30 5 0 4000000");
    enum class Expect { kOld, kAsRunAlone, kNoteOnly };
    struct Case {
        const char *name;
        std::string project;
        tarnel::ResultCode result;
        Expect tzdata;
        std::string alone; // the project whose complete run leaves the same TZDATA.DAT
    };
    const Case cases[] = {
        {"rock socket: no t-z analysis", readFile(std::string(TARNEL_TEST_DATA) + "/rock-strong-dc1.tnd"),
         tarnel::ResultCode::kNormal, Expect::kOld, ""},
        {"input error", "broken\n1\n", tarnel::ResultCode::kInputError, Expect::kOld, ""},
        {"another layer needed before any t-z analysis", readFile(std::string(TARNEL_TEST_DATA) + "/cap-need-layer.tnd"),
         tarnel::ResultCode::kNeedAnotherLayer, Expect::kOld, ""},
        {"another layer needed after t-z analyses", tzThenAnotherLayer, tarnel::ResultCode::kNeedAnotherLayer,
         Expect::kAsRunAlone, lastCompleteDiameter},
        {"a curve below the profile", readFile(std::string(TARNEL_TEST_DATA) + "/cap-thin-bottom.tnd"),
         tarnel::ResultCode::kTzCurveBeyondProfile, Expect::kNoteOnly, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::string expected = old;
        if (c.tzdata == Expect::kAsRunAlone) {
            writeFile(dir.file("p.tnd"), c.alone);
            ASSERT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}, dir.file("TZDATA.DAT")),
                      tarnel::ResultCode::kNormal);
            expected = readFile(dir.file("TZDATA.DAT"));
            ASSERT_TRUE(expected.ends_with("\n1\n"));
        } else if (c.tzdata == Expect::kNoteOnly) {
            expected = "     NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.\n\n\n";
        }
        writeFile(dir.file("TZDATA.DAT"), old);
        writeFile(dir.file("p.tnd"), c.project);
        EXPECT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}, dir.file("TZDATA.DAT")), c.result);
        EXPECT_EQ(readFile(dir.file("TZDATA.DAT")), expected);
        EXPECT_EQ(folder(dir.path()).size(), 5u) << "no temporary left";
    }
}

TEST(RunFiles, ReplacedFileKeepsItsPermissions)
{
    // Also those the umask would take from a new file: group and others' write.
    const mode_t mask = umask(022);
    for (const mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0666), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        writeFile(dir.file("p.tnd"), exampleProject("stiff-clay.tnd"));
        writeFile(dir.file("p.tno"), "old report\n");
        fs::permissions(dir.file("p.tno"), static_cast<fs::perms>(mode));
        ASSERT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
        EXPECT_EQ(static_cast<mode_t>(fs::status(dir.file("p.tno")).permissions()), mode);
    }
    // A new file gets what the umask leaves of read and write for all, as before.
    ScratchDir dir;
    writeFile(dir.file("p.tnd"), exampleProject("stiff-clay.tnd"));
    ASSERT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), tarnel::ResultCode::kNormal);
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir.file("p.tnp")).permissions()), mode_t(0644));
    umask(mask);
}

TEST(RunFiles, PendingFileReplacesItsTargetOnlyWhenCommitted)
{
    ScratchDir dir;
    writeFile(dir.file("a.txt"), "old\n");
    {
        engine::PendingFile file(dir.file("a.txt"));
        ASSERT_TRUE(file.create());
        ASSERT_TRUE(file.write("new\n"));
        EXPECT_TRUE(hasTemporary(dir.path(), "a.txt"));
        EXPECT_EQ(readFile(dir.file("a.txt")), "old\n");
    }
    EXPECT_EQ(readFile(dir.file("a.txt")), "old\n");
    EXPECT_FALSE(hasTemporary(dir.path(), "a.txt")) << "an uncommitted temporary goes with its object";

    engine::PendingFile file(dir.file("a.txt"));
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.write("new, "));
    ASSERT_TRUE(file.write("in two pieces\n"));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readFile(dir.file("a.txt")), "old\n");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readFile(dir.file("a.txt")), "new, in two pieces\n");
    EXPECT_EQ(folder(dir.path()).size(), 1u);

    engine::PendingFile nowhere(dir.file("no/such/a.txt"));
    EXPECT_FALSE(nowhere.create());
    EXPECT_EQ(nowhere.error(), "No such file or directory");
    EXPECT_FALSE(nowhere.close());

    // Text given before the temporary exists is never dropped unseen: the file fails, and a
    // later create() cannot make it whole again.
    engine::PendingFile early(dir.file("b.txt"));
    EXPECT_FALSE(early.write("lost\n"));
    EXPECT_EQ(early.error(), "Bad file descriptor");
    early.create();
    EXPECT_FALSE(early.write("rest\n") && early.close() && early.commit());
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.txt")));
}

// A streamed run: the analysis writes into the temporaries while the worker may still be
// making them; what it writes first must reach the files, and the previous files (freed
// while they are replaced) leave nothing behind.
TEST(RunFiles, StreamedRunWritesWhatTheAnalysisGives)
{
    ScratchDir dir;
    const std::string project = exampleProject("rock-socket-igm.tnd");
    writeFile(dir.file("p.tnd"), project);
    const engine::RunFiles files = filesFor(dir, "p.tnd");
    engine::Options options = engine::runOptions(files);
    const engine::RunOutput whole = engine::analyse(project, options);
    ASSERT_GT(whole.report.size(), engine::kStreamBatch) << "the report goes out in pieces";
    for (int round = 0; round < 3; ++round) { // the second and third replace files
        {
            engine::RunFileWriter writer({files.OUTFILE, files.PLOTFILE, files.RUNFILE, dir.file("TZDATA.DAT")});
            ASSERT_TRUE(writer.start());
            const engine::RunOutput streamed = engine::analyse(project, options, writer.streams());
            EXPECT_TRUE(streamed.report.empty() && streamed.plot.empty() && streamed.runtime.empty());
            ASSERT_TRUE(writer.write(streamed)) << writer.failure();
        }
        EXPECT_EQ(readFile(files.OUTFILE), whole.report);
        EXPECT_EQ(readFile(files.PLOTFILE), whole.plot);
        EXPECT_EQ(readFile(files.RUNFILE), whole.runtime);
        if (whole.tzdataWritten) {
            EXPECT_EQ(readFile(dir.file("TZDATA.DAT")), whole.tzdata);
        }
        EXPECT_EQ(folder(dir.path()).size(), whole.tzdataWritten ? 5u : 4u) << "the project and its results only";
    }
}

TEST(RunFiles, MoreThanAThousandDiametersIsAnInputError)
{
    ScratchDir dir;
    const std::string project = exampleProject("stiff-clay.tnd");
    struct Case {
        const char *name, *DIALIM;
        tarnel::ResultCode result;
    };
    const Case cases[] = {
        {"a thousand", "502.5", tarnel::ResultCode::kNormal},
        {"a thousand and one", "503", tarnel::ResultCode::kInputError},
        {"a limit typed as 1e6", "1e6", tarnel::ResultCode::kInputError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("p.tnd"), diametersTo(project, c.DIALIM));
        EXPECT_EQ(engine::runWithFiles(filesFor(dir, "p.tnd"), engine::Console{}), c.result);
        const std::string report = readFile(dir.file("p.tno"));
        const std::string runtime = readFile(dir.file("p.tnr"));
        const std::string block = "     *********************ERROR**********************\n"
                                  "     ERROR IN THE INPUT FILE ON LINE 4, ITEM 2 (DIALIM):\n"
                                  "     DIALIM ASKS FOR MORE THAN 1000 TRIAL DIAMETERS (STEPS OF 0.5 FT FROM DSTART).\n"
                                  "     THE ANALYSIS WAS STOPPED.\n";
        if (c.result == tarnel::ResultCode::kInputError) {
            EXPECT_NE(report.find(block), std::string::npos) << report;
            EXPECT_NE(runtime.find(block), std::string::npos);
            EXPECT_LT(report.size(), 4096u);
        } else {
            EXPECT_EQ(report.find("ERROR"), std::string::npos);
            std::istringstream plot(readFile(dir.file("p.tnp")));
            int diameters = 0;
            plot >> diameters;
            EXPECT_EQ(diameters, 1000);
        }
    }
}
