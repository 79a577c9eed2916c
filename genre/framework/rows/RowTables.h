#pragma once

// The printed rows and the list columns of a genre, taken from its card's
// rows: each row prints and lists its fields as its kind says, in the order
// of the fields, so a genre names each field once.

#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/rows/CardRows.h"

#include <utility>
#include <vector>

// Areas, ratios and widths: four decimals; an empty one stays empty.
inline QString HrbFourDecimals(const QString &text)
{
    return text.isEmpty() ? text : HrbFormatFixed(HrbAtof(text), 4);
}

// <T>_PRINT_CTRL's rows: "No", then the rows' fields in the order of the
// fields (a printed column is its field plus one). An override stands for
// the row of its column, or is a row of its own where the rows have none.
QList<QStringList> HrbRowPrintCtrlRows(
    std::span<const HrbCardRow> rows, std::span<const HrbPrintCtrlRow> overrides = {});

// The data file's currency range, as the nearest double.
constexpr double kHrbCurrencyMax = 922337203685477.625;
// The largest amount the record keeps, as the cards check it: the
// currency's most as a whole number.
constexpr double kHrbStoredMoneyMax = 922337203685477.0;

// An amount that may be below zero, over the data file's whole currency
// range.
constexpr HrbCardRow HrbSignedMoneyRow(
    int label, const char *caption, int control, int field, int unit, HrbFieldFormat format)
{
    return HrbCardRow::Money(label, caption, control, field, unit, format)
        .Walk(0x00A9, 0, -kHrbCurrencyMax, kHrbCurrencyMax);
}

// The walk table: each row's walk rows, in the order of the fields, ending
// in the empty row; the dates are check groups 1, 2, ... in that order. A
// row's kind gives its rule unless the row has one of its own: texts at most
// 50 characters, memos 2048, amounts from 0 to the currency's most, whole
// numbers in an int's range and at most 10 digits. An override stands for
// the walk row of its control (and parent control).
std::vector<st_CtrlWalk_Infomation> HrbRowWalk(
    std::span<const HrbCardRow> rows, std::span<const st_CtrlWalk_Infomation> overrides = {});

// The list's columns, one per field in the order of the fields (a date with
// its display choice in one); amounts shown through money.
QList<HrbListColumn> HrbRowListColumns(
    std::span<const HrbCardRow> rows, QString (*money)(const QString &) = HrbInsertComma);

// The main table's fields: "ID", then the rows' fields by their names, in
// the order of the fields. A row's kind gives each field's type unless the
// row names another: texts, 50 characters unless the row says; memos;
// amounts as currency; numbers as 8-byte reals; whole numbers as longs; a
// date its date and the booleans of its display choice and notify check;
// an address group its name (a 50-character text unless the row says),
// telephone number (20), postal code (10) and address (100).
std::vector<st_HrbGenreField> HrbRowFields(std::span<const HrbCardRow> rows);

// <T>_PRINT_CTRL's control codes, one per field after the ID in the order of
// the fields: "4" a text or an amount, "2" a names list, "5" a memo, "6" a
// date's display choice or a notify, "1" a date ("4" a plain one); an
// override (field, code) stands for its field's code.
QStringList HrbRowCtrlCodes(
    std::span<const HrbCardRow> rows, std::span<const std::pair<int, const char *>> overrides = {});

// The tables a genre's description points at, made from its rows; the genre
// keeps them as long as its description.
struct HrbRowTables
{
    std::vector<st_HrbGenreField> fields;
    std::vector<st_CtrlWalk_Infomation> walk;
};

// Where a genre's tables part from what its rows give: print rows, control
// codes (field, code), walk rows and list columns standing for the derived
// ones as above (a list column for the column of its field), and how the
// list shows amounts.
struct HrbRowOverrides
{
    std::vector<HrbPrintCtrlRow> print = {};
    std::vector<std::pair<int, const char *>> codes = {};
    std::vector<st_CtrlWalk_Infomation> walk = {};
    std::vector<HrbListColumn> list = {};
    QString (*money)(const QString &) = HrbInsertComma;
};

// The genre's tables from the rows: the fields (where the rows name them),
// the control codes, the print rows, the walk and the list columns, each
// with its overrides; kept holds what the genre's description points at.
void HrbSetRowTables(HrbGenreSpec &spec, HrbRowTables &kept, std::span<const HrbCardRow> rows,
    const HrbRowOverrides &overrides = {});
