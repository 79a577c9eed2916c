#include "app/startup/DataFileReadCheck.h"

#include "platform/dao/Connection.h"
#include "platform/dao/LockWait.h"

#include <QLoggingCategory>
#include <QTimer>

#include <system_error>

#include <sqlite3.h>

namespace hrb::app {

namespace {

Q_LOGGING_CATEGORY(lcReadCheck, "hrb.app.readcheck")

// The engine's steps between two looks at whether a writer waits: a small
// fraction of a millisecond.
constexpr int kProgressSteps = 100;
// finish() waits this long at most for a file another program holds.
constexpr auto kHurriedWait = std::chrono::milliseconds(dao::LockWaitMs);

DataFileReadCheck::ReadSeam &readSeam()
{
    static DataFileReadCheck::ReadSeam seam;
    return seam;
}

} // namespace

void DataFileReadCheck::setReadSeam(ReadSeam seam)
{
    readSeam() = std::move(seam);
}

DataFileReadCheck::DataFileReadCheck(const QString &dataFile, const QByteArray &password, Answer answer)
    : m_dataFile(dataFile)
    , m_password(password)
    , m_answer(std::move(answer))
{
    // A moment after the window shows rather than when the program first
    // idles: the event loop reports idle before the posted list fill and
    // paint, and a window started minimised never paints.
    QTimer::singleShot(kBeginAfterMs, this, [this] { begin(); });
}

DataFileReadCheck::~DataFileReadCheck()
{
    stop();
}

bool DataFileReadCheck::openFile(bool *damaged)
{
    *damaged = false;
    m_connection = std::make_unique<dao::Connection>();
    if (const dao::Result r = m_connection->open(m_dataFile, m_password); !r) {
        *damaged = r.code() == dao::Damaged || r.code() == dao::WrongPassword;
        if (!*damaged)
            qCInfo(lcReadCheck).noquote()
                << "the read of every page waits, the file does not open now:" << r.text();
        m_connection.reset();
        return false;
    }
    sqlite3 *db = m_connection->handle();
    // The read never waits for a lock: a writer holds it, and the read
    // steps aside.
    sqlite3_busy_handler(db, nullptr, nullptr);
    sqlite3_progress_handler(db, kProgressSteps, &DataFileReadCheck::onProgress, this);
    m_seam = readSeam();
    m_stepAside = std::make_unique<dao::StepAside>([this] { stepAsideAsked(); });
    return true;
}

void DataFileReadCheck::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    bool damaged = false;
    if (!openFile(&damaged)) {
        if (damaged) {
            m_result = Damaged;
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
            return;
        }
        // Held by another program, say: nothing is known yet.
        ++m_timesSteppedAside;
        m_begun = false;
        QTimer::singleShot(kQuietMs, this, [this] {
            if (!m_stopRequested)
                begin();
        });
        return;
    }
    try {
        m_worker = std::thread([this] {
            readUntilAnswered();
            if (!m_stopRequested)
                QMetaObject::invokeMethod(
                    this, [this] { finish(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        // No thread to be had now (the memory is short): a while later.
        m_connection->close();
        m_begun = false;
        QTimer::singleShot(kBeginAfterMs, this, [this] {
            if (!m_stopRequested)
                begin();
        });
    }
}

void DataFileReadCheck::readUntilAnswered()
{
    Clock::time_point hurriedSince {};
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // A writer that asked may still be at work; its next commit
            // would only ask again.
            for (;;) {
                if (m_stopRequested)
                    return;
                const auto quiet
                    = m_hurry ? std::chrono::milliseconds(10) : std::chrono::milliseconds(kQuietMs);
                if (Clock::now() >= m_lastAsked + quiet)
                    break;
                m_wake.wait_until(lock, m_lastAsked + quiet);
            }
            if (m_hurry && hurriedSince == Clock::time_point {})
                hurriedSince = Clock::now();
            m_asked = false;
        }
        QString why;
        const dao::Connection::PageCheck check = m_connection->checkEveryPage(&why);
        if (check == dao::Connection::PageCheck::SteppedAside && !m_stopRequested) {
            ++m_timesSteppedAside;
            qCDebug(lcReadCheck).noquote() << "the read of every page stepped aside:" << why;
            std::lock_guard lock(m_mutex);
            m_lastAsked = Clock::now();
            if (!m_hurry || hurriedSince == Clock::time_point {}
                || Clock::now() < hurriedSince + kHurriedWait)
                continue;
        }
        if (m_stopRequested)
            return;
        switch (check) {
        case dao::Connection::PageCheck::Sound:
            m_result = Sound;
            return;
        case dao::Connection::PageCheck::Damaged:
            m_why = why;
            m_result = Damaged;
            return;
        case dao::Connection::PageCheck::SteppedAside:
        case dao::Connection::PageCheck::NoMemory:
        case dao::Connection::PageCheck::Failed:
            m_why = why;
            m_result = NoAnswer;
            return;
        }
    }
}

void DataFileReadCheck::stepAsideAsked()
{
    m_asked = true;
    {
        std::lock_guard lock(m_mutex);
        m_lastAsked = Clock::now();
    }
    m_wake.notify_all();
}

int DataFileReadCheck::onProgress(void *self)
{
    auto *check = static_cast<DataFileReadCheck *>(self);
    auto stepAside = [check] { return check->m_asked || check->m_stopRequested; };
    if (check->m_seam)
        check->m_seam(stepAside);
    return stepAside() ? 1 : 0;
}

void DataFileReadCheck::finish()
{
    if (m_stopped)
        return;
    if (!m_begun) {
        m_begun = true;
        bool damaged = false;
        if (openFile(&damaged)) {
            {
                std::lock_guard lock(m_mutex);
                m_hurry = true;
            }
            readUntilAnswered();
        } else {
            m_result = damaged ? Damaged : NoAnswer;
        }
    }
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_hurry = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    m_stepAside.reset();
    if (m_connection)
        m_connection->close();
    if (m_answered || m_stopped)
        return;
    if (m_result == Damaged && !m_why.isEmpty())
        qCWarning(lcReadCheck).noquote() << "the read of every page found:" << m_why;
    if (m_result != Sound && m_result != Damaged) {
        qCWarning(lcReadCheck).noquote()
            << "the read of every page of" << m_dataFile << "could not be made, no answer:" << m_why;
        return;
    }
    m_answered = true;
    if (m_answer)
        m_answer(m_result == Sound);
}

void DataFileReadCheck::stop()
{
    m_begun = true; // a read not yet begun never begins
    if (!m_answered)
        m_stopped = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        // The handle stays open until the worker is joined, so the
        // interruption cannot meet a closed connection.
        if (m_connection && m_connection->handle())
            sqlite3_interrupt(m_connection->handle());
        m_worker.join();
    }
    m_stepAside.reset();
    if (m_connection)
        m_connection->close();
}

} // namespace hrb::app
