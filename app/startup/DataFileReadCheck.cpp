#include "app/startup/DataFileReadCheck.h"

#include "platform/dao/Connection.h"

#include <QMetaObject>

namespace hrb::app {

DataFileReadCheck::DataFileReadCheck(const QString &dataFile, const QByteArray &password, Answer answer)
    : m_answer(std::move(answer))
    , m_connection(std::make_unique<dao::Connection>())
{
    if (!m_connection->open(dataFile, password)) {
        m_result = 0;
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
        return;
    }
    m_worker = std::thread([this] {
        m_result = m_connection->passesQuickCheck() ? 1 : 0;
        m_connection->close();
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
    });
}

DataFileReadCheck::~DataFileReadCheck()
{
    if (m_worker.joinable())
        m_worker.join();
}

void DataFileReadCheck::finish()
{
    if (m_worker.joinable())
        m_worker.join();
    if (m_answered)
        return;
    m_answered = true;
    if (m_answer)
        m_answer(m_result == 1);
}

} // namespace hrb::app
