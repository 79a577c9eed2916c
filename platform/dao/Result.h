#pragma once

#include <QString>

#include <utility>

namespace hrb::dao {

// Error numbers the callers test for; every other failure is an engine error
// whose text is what matters.
enum ErrorCode : int {
    NoError = 0,
    EngineError = 1,
    EngineUnavailable = 2, // the engine itself cannot start
    DiskFull = 4, // no room to write: not the file's fault
    Damaged = 5, // the file opens but its contents cannot be read whole
    CannotWrite = 6, // the folder or file may not be written: not the file's fault
    FileMoved = 7, // the file was moved or replaced while open: writing it could lose data
    Busy = 8, // another program holds the file locked: not the file's fault
    UnfinishedJournal = 9, // a change cut short that cannot be rolled back here: left as it is
    OutOfMemory = 10, // the engine could not have the memory it asked for: not the file's fault
    IoError = 11, // the system refused a read or a write (a disk or its connection): not the file's contents
    NotAFile = 12, // the file is a pipe, a folder or some other thing an open could wait on: never opened
    JournalNotAFile = 13, // likewise the file's journal: neither is opened
    NoCurrentRecord = 3021,
    WrongPassword = 3031,
};

class [[nodiscard]] Result final
{
public:
    static Result success() { return Result(); }
    static Result failure(QString text, int code = EngineError) { return Result(code, std::move(text)); }

    bool ok() const { return m_code == NoError; }
    explicit operator bool() const { return ok(); }
    int code() const { return m_code; }
    const QString &text() const { return m_text; }

private:
    Result() = default;
    Result(int code, QString text)
        : m_code(code)
        , m_text(std::move(text))
    { }

    int m_code = NoError;
    QString m_text;
};

} // namespace hrb::dao
