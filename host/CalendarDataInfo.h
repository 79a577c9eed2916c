#pragma once

#include "platform/datetime/DateTime.h"

#include <QIcon>
#include <QRect>
#include <QString>

// One dated item for the calendar, the notification dialog and the
// chronology print. A genre creates it with genre index -1 and no icons; the
// host stamps both; whoever asked for the items deletes them. The icons are
// shared handles: the item never frees what the module supplied.
class CCalendarDataInfo
{
public:
    CCalendarDataInfo();
    CCalendarDataInfo(const hrb::DateTime &date, const QString &comment);
    CCalendarDataInfo(int genreIndex, int dataId, int recordId, int fieldId, const QIcon &smallIcon,
        const QIcon &largeIcon, const QString &comment, const hrb::DateTime &date);
    CCalendarDataInfo(const CCalendarDataInfo &other) = default;
    virtual ~CCalendarDataInfo();

    // Copies the rectangle, the small icon, the comment and the four IDs;
    // the target keeps its own large icon and date.
    CCalendarDataInfo &operator=(const CCalendarDataInfo &other);
    // Items are the same item when their four IDs match.
    bool operator==(const CCalendarDataInfo &other) const;
    bool operator!=(const CCalendarDataInfo &other) const { return !(*this == other); }

    void InitializeVariables();

    bool SetRect(const QRect &rect);
    // Left and top edges inside, right and bottom edges outside.
    bool PointInRect(int x, int y) const;
    QRect GetRect() const { return m_rect; }

    void SetIcon(const QIcon &icon) { m_smallIcon = icon; }
    QIcon GetIcon() const { return m_smallIcon; }
    void SetLargeIcon(const QIcon &icon) { m_largeIcon = icon; }
    QIcon GetLargeIcon() const { return m_largeIcon; }
    void SetGenreID(int genreIndex) { m_genreIndex = genreIndex; }
    int GetGenreID() const { return m_genreIndex; }

    int GetDataID() const { return m_dataId; }
    int GetRecordID() const { return m_recordId; }
    int GetFieldID() const { return m_fieldId; }
    QString GetComment() const { return m_comment; }
    hrb::DateTime GetDate() const { return m_date; }

private:
    int m_genreIndex = -1;
    int m_dataId = -1;
    int m_recordId = -1;
    int m_fieldId = -1;
    QRect m_rect;
    QIcon m_smallIcon;
    QIcon m_largeIcon;
    QString m_comment;
    hrb::DateTime m_date;
};
