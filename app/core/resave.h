#pragma once

#include <QString>

#include <ostream>

/// Loads inPath with the program's loader, in the layout its line 3 shows, and writes
/// outPath with the writer. A loader error goes to err with its line breaks, a save error as
/// one line with the system's reason; both give 1, and outPath stays as it was.
int resaveProject(const QString &inPath, const QString &outPath, std::ostream &err);

/// The command line "--resave [--old-layout] IN.tnd OUT.tnd" (arguments after the program
/// name); -1 when the line does not start with --resave, 2 for a malformed line. The layout
/// is told from the file, so --old-layout changes nothing; it is still accepted for the
/// scripts that name it.
int runResaveCommand(const QStringList &arguments, std::ostream &err);
