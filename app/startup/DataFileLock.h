#pragma once

#include <QString>

// Keeps one program on one data file, whoever runs it. Two program folders
// can reach one data folder through a link or a shared folder, and the
// per-user single-instance lock cannot see that: one instance's exit would
// put its start-up copy over the file the other is working in. The lock is a
// file beside the data file, held (flock) for the lock's life and removed
// when it is released.
class DataFileLock final
{
public:
    enum class Outcome {
        Held, // this process works on the data file
        InUse, // another instance holds it
        Unavailable, // no lock can be taken here (no folder, no write access)
    };

    explicit DataFileLock(const QString &dataFile);
    ~DataFileLock();
    DataFileLock(const DataFileLock &) = delete;
    DataFileLock &operator=(const DataFileLock &) = delete;

    Outcome claim();
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
