#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace hrb::dao {
class Connection;
}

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
class DataFileReadCheck final : public QObject
{
public:
    using Answer = std::function<void(bool sound)>;

    // A file that does not open counts as not sound.
    DataFileReadCheck(const QString &dataFile, const QByteArray &password, Answer answer);
    // Waits for the worker; the answer is then no longer given.
    ~DataFileReadCheck() override;

    // Reads now, on this thread, unless the read has begun; then waits for
    // it and gives the answer, unless it was given.
    void finish();
    // Ends the read without an answer: the file is about to be swapped, and
    // an answer about the file that was there would be taken for the next.
    // Nothing holds the file open afterwards.
    void stop();
    bool answered() const { return m_answered; }
    bool begun() const { return m_begun; }
    // Ended by stop() before an answer.
    bool stopped() const { return m_stopped; }

    static constexpr int kBeginAfterMs = 500;

private:
    void begin();
    bool openFile();

    QString m_dataFile;
    QByteArray m_password;
    Answer m_answer;
    std::unique_ptr<dao::Connection> m_connection;
    std::thread m_worker;
    std::atomic<int> m_result {-1}; // -1 running, 0 damaged, 1 sound
    bool m_begun = false;
    bool m_answered = false;
    bool m_stopped = false;
};

} // namespace hrb::app
