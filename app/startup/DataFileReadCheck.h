#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace hrb::dao {
class Connection;
class StepAside;
} // namespace hrb::dao

namespace hrb::app {

// Reads every page of the data file once, off the main thread: a start-up
// copy made as a plain copy read none of them, so a damaged file is found
// here instead of before the window.
//
// The read begins half a second after the main window shows, when its list
// is filled and painted, so it never slows that first picture; a change
// made before the answer keeps the file in use with a warning. The file is
// opened on the calling thread (the key cache is not shared between
// threads); the worker only reads through that connection, and the calling
// thread closes it once the worker has ended. The answer comes back on the
// calling thread, once.
//
// The read never makes a save wait: its one read transaction would keep a
// commit out of the file for as long as it lasts (seconds on a large file).
// A connection of this program kept waiting for the file asks it to step
// aside (dao::StepAside): it ends its transaction at once and starts again,
// from the first page, once writers have left it alone for kQuietMs. A
// file another program holds is likewise read later: busy is not damage.
class DataFileReadCheck final : public QObject
{
public:
    using Answer = std::function<void(bool sound)>;

    // A file that does not open with the key, or reads as damaged, counts
    // as not sound.
    DataFileReadCheck(const QString &dataFile, const QByteArray &password, Answer answer);
    // Waits for the worker; the answer is then no longer given.
    ~DataFileReadCheck() override;

    // Reads now, on this thread, unless the read has begun; then waits for
    // it and gives the answer, unless it was given. A read that cannot end
    // (the engine fails, or the file stays held by another program) gives
    // no answer.
    void finish();
    // Ends the read without an answer: the file is about to be swapped, and
    // an answer about the file that was there would be taken for the next.
    // Nothing holds the file open afterwards.
    void stop();
    bool answered() const { return m_answered; }
    bool begun() const { return m_begun; }
    // Ended by stop() before an answer.
    bool stopped() const { return m_stopped; }
    // How often the read gave way to a writer, or found the file held.
    int timesSteppedAside() const { return m_timesSteppedAside; }

    static constexpr int kBeginAfterMs = 500;
    static constexpr int kQuietMs = 1000;

    // Test seam: runs on the reading thread every few hundred steps of the
    // read, inside its transaction; stepAside() tells whether the read has
    // been asked to end (a writer waits, or stop()). A test holds the read
    // there to stand for a file that takes long to read.
    using ReadSeam = std::function<void(const std::function<bool()> &stepAside)>;
    static void setReadSeam(ReadSeam seam);

private:
    using Clock = std::chrono::steady_clock;
    enum Result { Running = -1, Damaged = 0, Sound = 1, NoAnswer = 2 };

    void begin();
    // Opens the file; false with the file's own fault in *damaged.
    bool openFile(bool *damaged);
    // Reads until an answer or stop(); the result goes to m_result.
    void readUntilAnswered();
    // From any thread: a writer of this program waits for the file.
    void stepAsideAsked();
    static int onProgress(void *self);

    QString m_dataFile;
    QByteArray m_password;
    Answer m_answer;
    ReadSeam m_seam;
    std::unique_ptr<dao::Connection> m_connection;
    std::unique_ptr<dao::StepAside> m_stepAside;
    std::thread m_worker;
    std::atomic<int> m_result {Running};
    QString m_why; // the engine's words when there is no answer
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Clock::time_point m_lastAsked {}; // under m_mutex
    bool m_hurry = false; // under m_mutex: finish() waits for the answer
    std::atomic<bool> m_asked {false};
    std::atomic<bool> m_stopRequested {false};
    std::atomic<int> m_timesSteppedAside {0};
    bool m_begun = false;
    bool m_answered = false;
    bool m_stopped = false;
};

} // namespace hrb::app
