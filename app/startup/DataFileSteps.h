#pragma once

#include "platform/core/Status.h"

#include <QString>

#include <functional>

class QWidget;

// The data file's start-up check and the keep-or-discard choice at exit.
// Every step is checked; no path removes the only copy of the data, and the
// start-up copy goes back in place by a single rename.
namespace hrb::app {

// The database library's start-up check on the data file: 1 sound (the
// start-up copy ".BAK" made), 0 unreadable, 2 engine missing.
using DataFileCheck = std::function<int(const QString &dataFile)>;

enum class StartupFiles {
    Ready, // go on
    Stop, // reported to the user; the program ends
};

// Makes sure of the data folder, runs the check and recovers an unreadable
// file. A first run also leaves an empty start-up copy, so that discarding
// at exit returns to the empty file.
StartupFiles prepareDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner = nullptr);

// Moves an unreadable data file aside under a time-stamped name, reports it
// and has the check create a new one. Stops when the file cannot be moved.
StartupFiles recoverDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner = nullptr);

// The name an unreadable file is kept under:
// <folder>data/default.hrb.<yyyyMMddhhmmss><milliseconds>.
QString recoveredFileName(const QString &programFolder);

enum class ExitChoice {
    Keep, // the changes stay; the start-up copy goes
    Discard, // the start-up copy becomes the data file again
    Cancel, // the program keeps running
};

// "変更を保存しますか？" when data changed; without changes the start-up state
// comes back without a question.
ExitChoice askExitChoice(bool dataChanged, QWidget *owner);

// Carries out the choice on the files. Every connection to the data file
// must be closed before. A failure leaves both files as they were.
Status applyExitChoice(ExitChoice choice, const QString &dataFile);

// The message shown when applyExitChoice fails; the window stays open.
void reportExitFailure(const Status &status, QWidget *owner);

} // namespace hrb::app
