#pragma once

#include "print/PrintDC.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hrb::print {

// The text table of one catalog print: one column per printed field, element
// 0 the caption, elements 1..n the cells; every column has the same length.
struct CHrbCatalogData
{
    QStringList m_recordIds; // query column 0 per row, for the arrangement only
    QList<QStringList> m_columns; // per printed field, in print order
    QList<QList<URect>> m_cellRects; // per column, one per element
    QList<int> m_wrapFlags; // IsMemoType per column
    QList<int> m_alignments; // coordinateType per column
    QList<int> m_rowRules; // per row, caption first: 1 = rule below

    // Per data row a key; neighbouring rows with equal keys are one record.
    QStringList m_rowKeys;
    // Column of a master/detail catalog's detail date, -1 when none.
    int m_detailDateColumn = -1;
    // Bytes on one line of a wrapping column.
    int m_memoLineBytes = 0;

    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_columns.first().size()); }
};

// The page table: per page the row just above its first row and the shift
// added to its rows' rectangles.
struct CHrbCatalogPages
{
    QList<int> m_pageBreakRows;
    QList<int> m_pageOffsets;
};

// What the user chose on the catalog page, in <T>_PRINT_CTRL row order; when
// given, it is printed even if writing it to the data file failed.
struct CatalogChoice
{
    QList<int> printFlags;
    QList<int> sortNumbers;
    bool noColumnPrinted = false;
};

// A module ID names tables in SQL text: letters, digits and underscores only.
bool isSafeTableStem(const QString &moduleId);

// Reads <T>_PRINT_CTRL and runs the catalog query, building one text column
// per printed field. Shows the failure message and returns false on failure;
// throws std::bad_alloc when memory runs out.
bool readCatalogColumns(const QString &moduleId, const QString &dataFile, const QString &password,
    const QString &catalogSql, const std::optional<CatalogChoice> &choice, CHrbCatalogData *data);

// Numbers the "No" column and keeps master values once per record of the
// three master/detail genres.
void arrangeMasterDetail(const QString &moduleId, bool noColumnPrinted, CHrbCatalogData *data);

// Drops the rows that repeat the record of the row above.
void removeRepeatedRows(CHrbCatalogData *data);

// The text of one value cell of a notify field described in full.
QString notifyText(const QString &flag, const QString &date, const QString &interval);

} // namespace hrb::print
