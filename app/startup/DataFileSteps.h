#pragma once

#include "app/startup/ReadableCarry.h"
#include "db/DataFileCheck.h"
#include "platform/core/Status.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The data file's start-up check and the keep-or-discard choice at exit.
// Every step is checked; no path removes the only copy of the data, and the
// start-up copy goes back in place by a single rename.
namespace hrb::app {

// What the database library's start-up check on the data file answered:
// 1 sound (the start-up copy ".BAK" made), 0 failed, 2 engine missing; on 0
// the report says whether the file was at fault or where it lies.
struct CheckOutcome
{
    CheckOutcome(
        int result, db::StartupReport report = {db::DataFileFault::Damaged, false}, QString cause = QString())
        : result(result)
        , report(report)
        , cause(std::move(cause))
    { }
    int result;
    db::StartupReport report;
    // The library's own text of a failure, for the log only.
    QString cause;
};
using DataFileCheck = std::function<CheckOutcome(const QString &dataFile)>;

// Carries what of a damaged file still reads into a new file that takes its
// name. The steps keep the order of the carry at exit: the new file is
// written whole and finished first, then the damaged file gets its second
// name, then the new file is renamed over the first; so a cut at any moment
// leaves the records under a name the next start uses, or the damaged file
// under its own for the next start to carry again.
struct CarryReadable
{
    // Writes what of damaged still reads into a new file at target; nothing
    // when none could be made.
    std::function<std::optional<CarriedRecords>(const QString &damaged, const QString &target)> write;
    // Before anything is written: the step, its files and the damaged
    // file's second name (aside) are noted for a start after a cut.
    std::function<void(const QString &damaged, const QString &aside, const QString &target)> begin = {};
    // Once target is written whole and synced, before any name changes.
    std::function<void(const QString &target, const CarriedRecords &carried)> finished = {};
    // For a damaged file that holds saves a run made into it after its
    // damage was found, which the start-up copy lacks. keepCopyAside: the
    // copy is still in place; called once no journal beside the file holds
    // a change, before the carry and the check, it keeps the copy under a
    // name the restore dialog lists; false when it could not (the user was
    // told): the start stops. takeCopyBack: called when nothing could be
    // carried, it puts a copy kept so at this start back for the check to
    // take; false when there is none or it could not. Where the copy is
    // taken, the box that names the file set aside says the saves are there.
    std::function<bool()> keepCopyAside = {};
    std::function<bool()> takeCopyBack = {};

    explicit operator bool() const { return static_cast<bool>(write); }
};

enum class StartupFiles {
    Ready, // go on
    Stop, // reported to the user; the program ends
};

// Makes sure of the data folder (owner-only when made here), runs the check
// and recovers a file that is at fault. A first run and a recovery that made
// a new file also leave an empty start-up copy, so that discarding at exit
// returns to the empty file. A check that failed for want of room or of
// write access moves nothing: the user is told and the program ends.
//
// A file that does not open with the configured password may be damaged or
// the password setting may be wrong; the engine cannot tell which. So that a
// mistyped password never scatters the files: when the start-up copy opens,
// the data file was damaged and the copy takes its place; when the copy is
// there but does not open either, nothing moves and the program ends; when
// there is no copy, the user decides whether the file is set aside for a new
// one, and "No" (the default) moves nothing.
StartupFiles prepareDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner = nullptr, const CarryReadable &carry = {});

// When a file's damage came to light: at start, or while its records were
// on the screen.
enum class FoundWhen { AtStart, InUse };

// Moves the data file aside under a time-stamped name and has the check take
// the start-up copy or create a new file; says which. Without a start-up
// copy, what of the file still reads (carry) is the new file. Stops when the
// file cannot be moved.
StartupFiles recoverDataFile(const QString &programFolder, const QString &dataFile,
    const DataFileCheck &check, QWidget *owner = nullptr, FoundWhen when = FoundWhen::AtStart,
    const CarryReadable &carry = {});

// The name an unreadable file is kept under:
// <folder>data/default.hrb.<yyyyMMddhhmmss><milliseconds>.
QString recoveredFileName(const QString &programFolder);

// A free name beside the data file for a whole data file kept for the user,
// one the restore dialog lists (it ends in ".hrb"):
// <folder>/default.<what>-<yyyyMMdd>-<hhmmss>[-<n>].hrb.
QString keptFileName(const QString &dataFile, const QString &what);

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
//
// Where the choice cannot be carried out as asked but nothing is at risk,
// the user is told here and the step succeeds: a data file gone or
// unreadable keeps the start-up copy (it becomes the data file when the data
// file is gone), and going back without a start-up copy keeps the file as
// it is. dataChanged says whether the user was asked.
Status applyExitChoice(
    ExitChoice choice, const QString &dataFile, bool dataChanged = true, QWidget *owner = nullptr);

// Whether the data file's folder may be written (a read-only mount or a
// folder whose rights were taken away say no); the seam's "writable" step
// stands for either in tests.
bool dataFolderWritable(const QString &dataFile);

enum class AfterExitFailure {
    Stay, // the window stays open; the user may try again
    End, // the folder cannot be written: trying again cannot help
};

// The message shown when applyExitChoice fails, with its cause when the data
// folder cannot be written; says whether the program still ends.
AfterExitFailure reportExitFailure(
    const Status &status, ExitChoice choice, const QString &dataFile, QWidget *owner);

} // namespace hrb::app
