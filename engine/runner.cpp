// tarnel-engine PROJECT.tnd: one analysis without the desktop program, outputs beside
// the project under the same base name.
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "handoff.h"
#include "run.h"

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    using tarnel::ResultCode;
    if (argc != 2) {
        std::cerr << "usage: tarnel-engine PROJECT.tnd\n";
        return 64;
    }
    std::error_code ec;
    const fs::path project = fs::absolute(argv[1], ec);
    if (ec || !fs::is_regular_file(project, ec)) {
        std::cerr << "tarnel-engine: no such project file: " << argv[1] << '\n';
        return tarnel::value(ResultCode::kCannotOpen);
    }
    // TZDATA.DAT goes to the current folder, which during a run is the project's folder.
    if (chdir(project.parent_path().c_str()) != 0) {
        std::cerr << "tarnel-engine: cannot enter " << project.parent_path() << '\n';
        return tarnel::value(ResultCode::kCannotOpen);
    }
    auto beside = [&](tarnel::RunFile file) {
        return fs::path(project).replace_extension(tarnel::extension(file)).string();
    };
    engine::RunFiles files{engine::versionField(tarnel::kVersion), project.string(), beside(tarnel::RunFile::Report),
                           beside(tarnel::RunFile::PlotData), beside(tarnel::RunFile::RunTime)};
    engine::Console console{&std::cout, &std::cout, nullptr, &std::cerr};
    engine::ReportWriter echo(console.echo);
    engine::writeConsoleBanner(echo);
    const int result = tarnel::value(engine::runWithFiles(files, console));
    std::cout << "\nResult " << result << ": " << tarnel::resultMeaning(result) << "\nReport: " << files.OUTFILE
              << '\n';
    return result;
}
