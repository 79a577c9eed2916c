#pragma once

#include "app/startup/DataFileReadCheck.h"
#include "app/startup/DataFileSteps.h"
#include "app/startup/SessionNote.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace hrb::app {

// The data file's life in one run of the program, in the order of its
// steps. Every question "is the file sound, is it still ours, may it be
// swapped" is answered here, so the steps cannot drift apart:
//
//   checked     check(): the start-up check before anything reads the file;
//               a file at fault is set aside and recovered there, with the
//               older start-up copy when there is one. Before it, what a
//               run that did not end left is settled: an exit step cut short
//               is finished or its file kept, and a start-up copy left
//               beside a file that is not the one it was made of, or beside
//               a damaged file a run kept in use with its saves, is kept
//               under a name the restore dialog lists.
//   in use      enterUse(): the genres work on the file under the data
//               file's name; which file that is (device and inode) is noted.
//               A start-up copy made as a plain copy read none of its pages:
//               they are read now, off the main thread, and damage found is
//               reported through the damage callback.
//   out of use  leaveUse(): before the file is set aside, restored over or
//               swapped at exit. The read stops without an answer and
//               nothing of this class holds the file open.
//   set aside   setAside(): damage found before anything changed: the file
//               goes aside under a time-stamped name for a new one, as at
//               start; it is in use again afterwards.
//   swapped     swapAtExit(): keep or discard, carried out only on the file
//               that was put in use; a file moved away or replaced from
//               outside keeps both files. Before, while the kept connection
//               still holds it, writeOutHeldFile() writes such a file out
//               when its changes are to stay. A file found damaged but kept
//               in use is replaced by what of it still reads.
//
// Which file the start-up copy belongs to, and the exit step under way, are
// kept in the session note beside the data file, so that a run that does
// not end leaves the next start what it needs to decide.
//
// Whoever holds a connection on the data file for longer than one command
// closes it in leaveUse() and opens it again in enterUse().
class DataFileLife final
{
public:
    enum class Step { Unchecked, Checked, InUse, OutOfUse, Swapped };

    // checkDataFile: the database library's start-up check.
    using Check = std::function<CheckOutcome(const QString &dataFile, const QString &password)>;
    DataFileLife(QString programFolder, QString dataFile, QString password, Check checkDataFile);
    ~DataFileLife();
    DataFileLife(const DataFileLife &) = delete;
    DataFileLife &operator=(const DataFileLife &) = delete;

    // Called on the main thread when the read of the pages found damage.
    void setDamageCallback(std::function<void()> damaged) { m_damaged = std::move(damaged); }

    StartupFiles check(QWidget *owner = nullptr);

    enum class Entering {
        CheckedFile, // the file the last check passed (start, set aside)
        WrittenFile, // written whole by the engine just now (a restore)
        SameFile, // the file that left use comes back (a step that failed)
    };
    void enterUse(Entering entering);
    void leaveUse();

    enum class AsideOutcome {
        SetAside, // a new file (or the start-up copy) is in use
        KeptInUse, // the file could not go aside; it is still in use
        Stop, // neither the file nor a new one can be used: the program ends
    };
    AsideOutcome setAside(QWidget *owner);

    // Damage was found in the file in use, but it stays in use (changes
    // were made, or its start-up copy could not go). At exit the file that
    // stays under the name goes aside and what of it still reads takes its
    // place. saved: a change was saved into it already.
    void keepDamagedInUse(bool saved);
    // A change was saved into the file in use. Into a damaged file kept in
    // use, the first is noted for a start after a run that did not end.
    void changeSaved();
    // The file in use is known not to read whole.
    bool knownDamaged() const { return m_fileDamaged; }

    // At exit, before the kept connection closes. The file put in use may
    // no longer be under the data file's name (another file took the name,
    // or it was deleted or moved) while the kept connection still holds it,
    // with every save of this run. When the changes are to stay it is
    // written out: under the data file's name when that is free, else beside
    // it under a name the restore dialog lists. A failure is told to the
    // user, and the program stays.
    Status writeOutHeldFile(ExitChoice choice, QWidget *owner);
    Status swapAtExit(ExitChoice choice, bool dataChanged, QWidget *owner);

    // Whether a write can reach the file in use: it is still under its
    // name and its folder may be written.
    bool writable() const;
    // Whether the file in use is no longer under the data file's name.
    bool replacedOrGone() const { return underTheName() != UnderTheName::Same; }

    // Removes what a write cut short left of the file layer's own
    // temporaries in the data folder: the start-up copy's, the era file's
    // and the company lists' (files::isTemporaryOf), this user's only.
    void removeWriteLeftovers() const;

    Step step() const { return m_step; }
    // Counts the files put in use: an answer about one is never taken for
    // the next.
    quint64 useNumber() const { return m_useNumber; }
    bool inUse(quint64 useNumber) const { return m_step == Step::InUse && m_useNumber == useNumber; }
    // The last read of the pages; null before the first.
    DataFileReadCheck *readCheck() const { return m_readCheck.get(); }

private:
    enum class UnderTheName { Same, Missing, Other };
    UnderTheName underTheName() const;
    CheckOutcome runCheck(const QString &dataFile);
    Status keepBothFiles(ExitChoice choice, bool dataChanged, QWidget *owner);
    // finished: the file a step cut short wrote whole for it, with the name
    // the damaged file was to go under; fromStart: that step began at a
    // start.
    void carryReadableData(QWidget *owner, const QString &finished = QString(),
        const QString &asideName = QString(), bool fromStart = false);
    // What a carry-over did, as a box.
    void tellCarried(
        QWidget *owner, bool fromStart, const CarriedRecords &listed, const QString &aside) const;
    // The start's steps for what a run that did not end left; false when the
    // start cannot go on.
    bool finishCutExit(QWidget *owner);
    // The start-up copy kept under a name the restore dialog lists, for it
    // holds what a file written in part lacks.
    Status keepStartupCopyAside(QString *kept) const;
    bool keepCopyOfAnotherFile(QWidget *owner);
    // A run that kept a damaged file in use ended before 終了: its saves are
    // in that file alone, and the start-up copy goes aside so that the start
    // carries what of the file reads, as once the copy is gone. While a
    // change cut short stays beside the file, only once the carry can run.
    bool keepCopyOfDamagedFile(QWidget *owner);
    bool keepCopyOfDamagedFileAside(QWidget *owner);
    db::DataFileFault wholeFault(const QString &file) const;
    // Notes the file now under the data file's name as the one the start-up
    // copy belongs to, with no exit step under way.
    void noteOwner();
    void noteExit(SessionNote::Exit exit, const QString &written, const QString &aside = QString());
    // The mark of the step's end: file is written whole and synced; with
    // what a carry counted in it.
    void noteFinished(const QString &file, bool whole, const CarriedRecords *carried = nullptr);
    // The step that carries what of a damaged file still reads into the new
    // file that takes its place, noted for a start after a cut.
    CarryReadable readableCarry(QWidget *owner);
    // The carry itself, with a window that says it is under way.
    Carry carryWhileBusy(QWidget *owner, const QString &damaged, const QString &target) const;

    QString m_programFolder;
    QString m_dataFile;
    QString m_password;
    Check m_checkDataFile;
    std::function<void()> m_damaged;
    Step m_step = Step::Unchecked;
    // The start-up copy was a plain copy whose pages nobody read yet.
    bool m_pagesUnread = false;
    quint64 m_useNumber = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::unique_ptr<DataFileReadCheck> m_readCheck;
    // The file in use, and its start-up copy, are known not to read whole.
    bool m_fileDamaged = false;
    bool m_copyDamaged = false;
    // The damaged file a run kept in use holds its saves: its start-up copy
    // goes aside once the carry can run (at once, or once a change cut short
    // is set aside), under m_keptCopy, and comes back if nothing could be
    // carried.
    bool m_copyAsideAtCarry = false;
    QString m_keptCopy;
    // What writeOutHeldFile() wrote at this exit.
    struct HeldCopy
    {
        QString file;
        bool whole = false;
        bool replaced = false; // another file has the data file's name
    };
    std::optional<HeldCopy> m_held;
    SessionNote m_note;
};

} // namespace hrb::app
