#include "host/CalendarDataInfo.h"

namespace {
// The rectangle an item has before the calendar first draws it: large enough
// that every point hits it.
constexpr int kUndrawnExtent = 1474560;
} // namespace

CCalendarDataInfo::CCalendarDataInfo()
{
    InitializeVariables();
}

CCalendarDataInfo::CCalendarDataInfo(const hrb::DateTime &date, const QString &comment)
{
    InitializeVariables();
    m_date = date;
    m_comment = comment;
}

CCalendarDataInfo::CCalendarDataInfo(int genreIndex, int dataId, int recordId, int fieldId,
    const QIcon &smallIcon, const QIcon &largeIcon, const QString &comment, const hrb::DateTime &date)
{
    InitializeVariables();
    m_genreIndex = genreIndex;
    m_dataId = dataId;
    m_recordId = recordId;
    m_fieldId = fieldId;
    m_smallIcon = smallIcon;
    m_largeIcon = largeIcon;
    m_comment = comment;
    m_date = date;
}

CCalendarDataInfo::~CCalendarDataInfo() = default;

void CCalendarDataInfo::InitializeVariables()
{
    m_genreIndex = m_dataId = m_recordId = m_fieldId = -1;
    m_rect = QRect(QPoint(0, 0), QSize(kUndrawnExtent, kUndrawnExtent));
    m_smallIcon = QIcon();
    m_largeIcon = QIcon();
    m_comment.clear();
    m_date = hrb::DateTime(hrb::Clock::today());
}

CCalendarDataInfo &CCalendarDataInfo::operator=(const CCalendarDataInfo &other)
{
    if (this != &other) {
        m_rect = other.m_rect;
        m_smallIcon = other.m_smallIcon;
        m_comment = other.m_comment;
        m_genreIndex = other.m_genreIndex;
        m_dataId = other.m_dataId;
        m_recordId = other.m_recordId;
        m_fieldId = other.m_fieldId;
    }
    return *this;
}

bool CCalendarDataInfo::operator==(const CCalendarDataInfo &other) const
{
    return m_genreIndex == other.m_genreIndex && m_dataId == other.m_dataId && m_recordId == other.m_recordId
        && m_fieldId == other.m_fieldId;
}

bool CCalendarDataInfo::SetRect(const QRect &rect)
{
    m_rect = rect;
    return true;
}

bool CCalendarDataInfo::PointInRect(int x, int y) const
{
    // QRect's right() and bottom() are the last pixels inside, which is the
    // same edge rule: the exclusive edges lie one further.
    return x >= m_rect.left() && x <= m_rect.right() && y >= m_rect.top() && y <= m_rect.bottom();
}
