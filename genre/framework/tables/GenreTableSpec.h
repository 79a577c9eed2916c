#pragma once

#include <QStringList>

#include <initializer_list>
#include <span>

// DAO field types as the genres list them.
enum HrbFieldType : short {
    HRB_BOOLEAN = 1,
    HRB_INTEGER = 3,
    HRB_LONG = 4,
    HRB_CURRENCY = 5,
    HRB_SINGLE = 6,
    HRB_DOUBLE = 7,
    HRB_DATE = 8,
    HRB_TEXT = 10,
    HRB_MEMO = 12,
};
constexpr long HRB_AUTOINCREMENT = 0x10;

// One field of a genre table; a list ends with a null name.
struct st_HrbGenreField
{
    const char *name;
    short type;
    long size;
    long attributes;
};

// What a genre's tables are: the main table <T> with its fields (ID first),
// the codes of <T>_CTRL (one per field after ID), and the default rows of
// <T>_PRINT_CTRL (each the texts of its fields after ID).
// The names of a field list, e.g. for the control table's columns.
inline QStringList HrbFieldNames(const st_HrbGenreField *fields)
{
    QStringList names;
    for (const st_HrbGenreField *f = fields; f && f->name; ++f)
        names.append(QString::fromLatin1(f->name));
    return names;
}

// One default row of <T>_PRINT_CTRL: printed from the start, its sort index
// (default and current) its place in the list, the chronology name and link
// empty unless given.
struct HrbPrintCtrlRow
{
    const char *caption;
    int coordinate;
    int original;
    // The flags and link numbers of the columns that follow.
    int memo = 0, division = 0, chronology = 0, interval = 0, notify = 0;
    const char *chronologyName = nullptr;
    int chronologyLink = 0;
    int currentSort = 0; // when it differs from the default
};

inline QList<QStringList> HrbPrintCtrlRows(std::span<const HrbPrintCtrlRow> rows)
{
    QList<QStringList> texts;
    for (const HrbPrintCtrlRow &r : rows) {
        const int sort = int(texts.size()) + 1;
        texts.append({QString::fromUtf8(r.caption), QStringLiteral("1"), QString::number(sort),
            QString::number(r.currentSort ? r.currentSort : sort), QString::number(r.memo),
            QString::number(r.coordinate), r.chronologyName ? QString::fromUtf8(r.chronologyName) : QString(),
            r.chronologyLink ? QString::number(r.chronologyLink) : QString(), QString::number(r.chronology),
            QString::number(r.division), QString::number(r.interval), QString::number(r.notify),
            QString::number(r.original)});
    }
    return texts;
}

inline QList<QStringList> HrbPrintCtrlRows(std::initializer_list<HrbPrintCtrlRow> rows)
{
    return HrbPrintCtrlRows(std::span<const HrbPrintCtrlRow>(rows.begin(), rows.size()));
}

// The codes of <T>_CTRL's row, written as the row reads: "4|4|2|5".
inline QStringList HrbCtrlCodes(const char *codes)
{
    return QString::fromLatin1(codes).split(u'|');
}

struct HrbGenreTableSpec
{
    const char *mainTable = nullptr;
    const st_HrbGenreField *fields = nullptr;
    QStringList ctrlCodes;
    QList<QStringList> printCtrlRows;
    // The columns of <T>_CTRL, one Integer each, when they are not every
    // data field of <T> (some genres leave fields out, genres with detail
    // rows add the detail fields); empty: every field after ID.
    QStringList ctrlFields {};
    // The fields of <T> the calendar selects by period; each gets an index,
    // so that a month reads its own rows rather than the whole table.
    QStringList calendarDateFields {};
};
