#pragma once

#include "genre/framework/layout/LayoutInfomation.h"
#include "genre/framework/tables/GenreTableSpec.h"
#include "host/GenreModuleAbi.h"
#include "platform/datetime/DateTime.h"

#include <QList>
#include <QStringList>
#include <tuple>

class CHrbGenreCard;

// The four walk rows of a date control's parts (display choice, year, month,
// day) inside the card control id, in check group group.
// clang-format off
#define HRB_DATE_WALK(id, group) \
    {32700, 0x0211, 0, 0, 0, 0, 0, 0, 0, 0, id, group}, \
    {32701, 0x0491, 0, 0, 0, 0, 0, 0, 0, 0, id, group}, \
    {32702, 0x0891, 0, 0, 0, 0, 0, 0, 0, 0, id, group}, \
    {32703, 0x1091, 0, 0, 0, 0, 0, 0, 0, 0, id, group}
// The same with the notify check (32704) after the day.
#define HRB_NOTIFY_DATE_WALK(id, group) \
    HRB_DATE_WALK(id, group), \
    {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, id, 0}
// A recurring date: its parts, then the interval (32705), the interval's
// unit (32715), the base date (32708) and the notify check (32704).
#define HRB_RECURRING_WALK(id, group) \
    HRB_DATE_WALK(id, group), \
    {32705, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, id, 0}, \
    {32715, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, id, 0}, \
    {32708, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, id, 0}, \
    {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, id, 0}
// A telephone number and a postal code, each with its search button, and
// an address.
#define HRB_ADDRESS_WALK(tel, telSearch, post, postSearch, address) \
    {tel, 0x0085, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {telSearch, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {post, 0x0085, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {postSearch, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, \
    {address, 0x0004, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// A text edit of at most bytes bytes.
#define HRB_TEXT_WALK(id, bytes) \
    {id, 0x0004, bytes, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// clang-format on

// How a list column shows a record: its text comes from one field (or a
// pair) of the record's row, whose column 0 is the ID and column k field k.
enum class HrbListKind {
    Text, // the field as stored
    EraDate, // field: display choice, field2: date; shown western or in its era
    Notify, // the notify flag as "通知する" / "通知しない"
    Fixed1OrEmpty, // a number with one decimal; an empty field stays empty
    Formatted, // the field through the column's format
    // field: notify flag, field2: interval, field3: the date the interval
    // counts from; shown as the notification with its recurrence
    NotifyInterval,
};

struct HrbListColumn
{
    HrbListKind kind;
    int field;
    int field2;
    int alignment; // 0 left, 3 centre, 6 right
    QString (*format)(const QString &text) = nullptr; // Formatted only
    int field3 = 0; // NotifyInterval only
};

// A list column that shows its field as stored, on the left.
inline HrbListColumn HrbTextColumn(int field)
{
    return {HrbListKind::Text, field, 0, 0};
}

// Text columns for the fields first to last.
inline QList<HrbListColumn> HrbTextColumns(int first, int last)
{
    QList<HrbListColumn> columns;
    for (int field = first; field <= last; ++field)
        columns.append(HrbTextColumn(field));
    return columns;
}

// The comment of a calendar item of date kind dateNo, from the query row and
// the item's date.
using HrbCalendarComment = QString (*)(int dateNo, const QStringList &row, const hrb::DateTime &date);

// Everything that makes one genre: its identity, tables, list columns,
// calendar queries and card. The engine runs the commands from it.
struct HrbGenreSpec
{
    const char *name = nullptr; // group "$/" genre
    const char *id = nullptr; // also the clipboard format
    const char *description = nullptr;
    int icon = 0;
    int smallIcon = 0;
    // Unset: every column of the main table.
    const char *catalogSql = nullptr;
    const char *chronologySql = nullptr;
    // Unset: the chronology columns of the main table's <T>_PRINT_CTRL.
    const char *chronologyPrintControlSql = nullptr;

    HrbGenreTableSpec tables;
    const st_CtrlWalk_Infomation *ctrlWalk = nullptr;

    int listGridId = 0;
    // Columns 1 and on; column 0 is the row number.
    QList<HrbListColumn> listColumns;
    int rowNumberAlignment = 0;

    // 3n texts for n dated fields: n queries over all records, n over the
    // records whose notify flag is set, n with one "%d" for a DataID that
    // select the DataID and the flag of one record.
    QStringList calendarQueries;
    HrbCalendarComment calendarComment = nullptr;

    // Every message box of the commands between HRB2_CALWND_ENABLE 0 and 1.
    bool bracketMessages = false;

    // Builds the card (a widget: called on the GUI thread at start-up).
    CHrbGenreCard *(*makeCard)() = nullptr;
};

// A description with the genre's identity; the genre fills in the rest.
inline HrbGenreSpec HrbGenreSpecFor(
    const char *name, const char *id, const char *description, int icon, int smallIcon)
{
    HrbGenreSpec spec;
    spec.name = name;
    spec.id = id;
    spec.description = description;
    std::tie(spec.icon, spec.smallIcon) = std::tuple(icon, smallIcon);
    return spec;
}

// The same with the main table and the chronology query the print plug-in is
// told of.
inline HrbGenreSpec HrbGenreSpecFor(const char *name, const char *id, const char *description, int icon,
    int smallIcon, const char *mainTable, const char *chronologySql)
{
    HrbGenreSpec spec = HrbGenreSpecFor(name, id, description, icon, smallIcon);
    spec.tables.mainTable = mainTable;
    spec.chronologySql = chronologySql;
    return spec;
}
