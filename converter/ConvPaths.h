#pragma once

#include <QString>

namespace hrb::conv {

// The converter's settings file: Hrb.ini in its own folder, never written.
QString iniPath();

// Proposed input: the data file beside the earlier program named by
// [Path] Hrb10; empty when there is none.
QString defaultInput();
// Proposed output folder: the data folder beside this release's program,
// found beside the converter or through [Path] Hrb20; empty when none.
QString defaultOutputFolder();

// A path as the user gave it (typed, or on the command line) made absolute
// against the current folder, so a bare file name names the file there;
// empty stays empty.
QString resolvedPath(const QString &path);

// The output path for an input: the output folder and the input's file
// name; empty when the input names no folder.
QString outputPathFor(const QString &input, const QString &outputFolder);

// Both paths name the same file (so the conversion replaces it in place).
bool samePath(const QString &a, const QString &b);

// The checks before a conversion: an empty text, or the message to show.
QString checkBeforeConversion(const QString &input, const QString &outputFolder);

// Whether a running program uses file as its data file (it holds the lock
// beside it).
bool heldByTheProgram(const QString &file);

// What to do about a file under the name the new file (or the kept input)
// is to take: the line under the box that refused to put it there.
QString whatToDoAbout(const QString &fileInTheWay);

// This release's database password ([Setting] DatabasePassword of the
// settings file, the built-in value by default).
QString databasePassword();

// The password of the earlier release's (Jet) data files ([Setting]
// EarlierDatabasePassword, the earlier program's built-in value by default).
// Never logged or shown.
QString earlierDatabasePassword();

} // namespace hrb::conv
