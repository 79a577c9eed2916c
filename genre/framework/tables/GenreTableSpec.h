#pragma once

#include <QStringList>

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
};
