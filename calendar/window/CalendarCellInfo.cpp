/*
 * Owning storage of the items a calendar cell shows. The list deletes its items on RemoveAll and
 * on destruction and walks them with a single cursor, so a second walk restarts the first. A cell
 * rejects duplicates through a set of genre, data, record and field keys kept beside its list, and
 * Copy clones every item so that two cells never share an object.
 */
#include "calendar/window/CalendarCellInfo.h"

CCalendarDataInfoList::~CCalendarDataInfoList()
{
    RemoveAll();
}

void CCalendarDataInfoList::RemoveAll()
{
    qDeleteAll(m_items);
    m_items.clear();
    // The cursor goes back to 0 with the items, so a later GetNext returns nullptr instead of
    // reading past the end.
    m_pos = 0;
}

CCalendarDataInfo *CCalendarDataInfoList::GetFirst()
{
    m_pos = 0;
    return GetNext();
}

CCalendarDataInfo *CCalendarDataInfoList::GetNext()
{
    // The cursor advances after each item; once it passes the last one every call returns nullptr.
    if (m_pos >= m_items.size())
        return nullptr;
    return m_items[m_pos++];
}

CCalendarCellInfo::CCalendarCellInfo(const hrb::DateTime &date)
    : m_date(date)
{ }

CCalendarCellInfo::CCalendarCellInfo(int year, int month, int day)
    : m_date(year, month, day)
{ }

CCalendarCellInfo::ItemKey CCalendarCellInfo::keyOf(const CCalendarDataInfo &item)
{
    return {item.GetGenreID(), item.GetDataID(), item.GetRecordID(), item.GetFieldID()};
}

int CCalendarCellInfo::AddCalendarDataInfo(CCalendarDataInfo *item)
{
    if (!item)
        return 0;
    // An insert that leaves the set's size unchanged means the key was already there: the item is
    // not added and stays the caller's to delete.
    const qsizetype before = m_keys.size();
    m_keys.insert(keyOf(*item));
    if (m_keys.size() == before)
        return 0;
    m_items.AddTail(item);
    return 1;
}

CCalendarDataInfo *CCalendarCellInfo::GetCalendarDataInfo(int x, int y) const
{
    // Items are searched in the order they were added, so when drawn areas overlap the earliest
    // wins.
    for (CCalendarDataInfo *item : m_items.Items()) {
        if (item->PointInRect(x, y))
            return item;
    }
    return nullptr;
}

QString CCalendarCellInfo::GetComment(int x, int y) const
{
    const CCalendarDataInfo *item = GetCalendarDataInfo(x, y);
    return item ? item->GetComment() : QString();
}

void CCalendarCellInfo::Copy(const CCalendarCellInfo &other)
{
    m_date = other.m_date;
    m_allShown = other.m_allShown;
    // The cell's own items are deleted before the other's are copied in, and the keys are copied
    // along with them so that the duplicate check still matches the list.
    m_items.RemoveAll();
    m_keys = other.m_keys;
    for (const CCalendarDataInfo *item : other.m_items.Items()) {
        // Each item is copied by value into a new object, so deleting either cell leaves the
        // other's items intact.
        auto *copy = new CCalendarDataInfo;
        *copy = *item;
        m_items.AddTail(copy);
    }
}
