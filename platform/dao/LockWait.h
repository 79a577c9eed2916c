#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace hrb::dao {

// How long a step waits for a lock another connection holds on its file
// before it fails.
constexpr int LockWaitMs = 2000;

// Makes db wait up to LockWaitMs for a lock: every reader of this process
// that steps aside (StepAside) is asked to at each try, and when the wait
// ends without the lock, the log says what held the file.
void waitForLocks(sqlite3 *db);

// A long read of this process that gives way to a writer: while it lives,
// `asked` is called, on the waiting writer's thread, each time a connection
// of this process waits for a lock. It must only note the request and
// return; the read then ends its transaction at once and starts again once
// writers have left it alone for a while.
class StepAside final
{
public:
    explicit StepAside(std::function<void()> asked);
    ~StepAside();
    StepAside(const StepAside &) = delete;
    StepAside &operator=(const StepAside &) = delete;

private:
    int m_id;
};

// The processes that hold a lock on file, for the log: "pid (name)" of
// others, else "this program" when only this process holds one; empty when
// none is found.
QStringList lockHolders(const QString &file);

} // namespace hrb::dao
