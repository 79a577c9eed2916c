#pragma once

#include "host/CalendarDataInfo.h"
#include "platform/datetime/DateTime.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>

// An owning list of dated items with one walking position (one walk at a
// time). Deleting the list deletes its items.
class CCalendarDataInfoList
{
public:
    CCalendarDataInfoList() = default;
    virtual ~CCalendarDataInfoList();
    CCalendarDataInfoList(const CCalendarDataInfoList &) = delete;
    CCalendarDataInfoList &operator=(const CCalendarDataInfoList &) = delete;

    void AddTail(CCalendarDataInfo *item) { m_items.append(item); }
    void RemoveAll();
    int GetCount() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    CCalendarDataInfo *GetAt(int index) const { return m_items.value(index); }
    CCalendarDataInfo *GetFirst();
    CCalendarDataInfo *GetNext();
    const QList<CCalendarDataInfo *> &Items() const { return m_items; }

private:
    QList<CCalendarDataInfo *> m_items;
    int m_pos = 0;
};

// What one calendar cell holds: its date and the items of that date, in
// the order they were added. The calendar window owns these objects; the
// grid cell only points at one.
class CCalendarCellInfo
{
public:
    CCalendarCellInfo() = default;
    explicit CCalendarCellInfo(const hrb::DateTime &date);
    CCalendarCellInfo(int year, int month, int day);
    virtual ~CCalendarCellInfo() = default;
    CCalendarCellInfo(const CCalendarCellInfo &) = delete;
    CCalendarCellInfo &operator=(const CCalendarCellInfo &) = delete;

    // Takes the item (1), or refuses an item equal to one already held (0);
    // a refused item stays the caller's.
    int AddCalendarDataInfo(CCalendarDataInfo *item);
    CCalendarDataInfo *GetFirstCalendarDataInfo() { return m_items.GetFirst(); }
    CCalendarDataInfo *GetNextCalendarDataInfo() { return m_items.GetNext(); }
    // The first item whose last drawn line contains the point, or nullptr.
    CCalendarDataInfo *GetCalendarDataInfo(int x, int y) const;
    QString GetComment(int x, int y) const;

    int IsAllItemsShown() const { return m_allShown; }
    void SetAllItemsShown(int shown) { m_allShown = shown; }
    hrb::DateTime GetDate() const { return m_date; }
    const CCalendarDataInfoList &Items() const { return m_items; }
    int ItemCount() const { return m_items.GetCount(); }

    // Deep copy of the date and the items.
    void Copy(const CCalendarCellInfo &other);

private:
    // The four IDs that make two items the same item.
    struct ItemKey
    {
        int genre, data, record, field;
        bool operator==(const ItemKey &) const = default;
        friend size_t qHash(const ItemKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.genre, k.data, k.record, k.field);
        }
    };
    static ItemKey keyOf(const CCalendarDataInfo &item);

    int m_allShown = 0;
    CCalendarDataInfoList m_items;
    // The keys of m_items: a busy day holds hundreds of recurring items, and
    // comparing each new one with all of them made filling a month quadratic.
    QSet<ItemKey> m_keys;
    hrb::DateTime m_date;
};
