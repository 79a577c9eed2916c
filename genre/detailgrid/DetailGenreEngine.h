#pragma once

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/detailgrid/DetailFields.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/tables/GenreTableSpec.h"

#include <QList>
#include <QStringList>

#include <span>
#include <vector>

class CHrbDetailGridCard;
class CHrbDetailGridDlg;

// Where a genre keeps the rows of its detail grid: a table keyed by the
// record's ID and the row's SeqNo, its fields after those two (what the card
// and the list read), the list column the first detail column goes to, and
// what the genre does to its card before a write (after the rows left
// entirely empty are dropped).
struct HrbDetailTableSpec
{
    const char *table;
    std::span<const HrbDetailField> fields;
    int firstListColumn;
    void (*prepareWrite)(CHrbDetailGridCard &card) = nullptr;
};

// What the detail fields add to the genre's description: their codes in the
// control table after the main table's, their print-control rows (numbered
// from first, between the main table's rows before and after) and their list
// columns.
void HrbAddDetailCtrl(HrbGenreTableSpec &tables, const HrbDetailTableSpec &details);
QList<QStringList> HrbDetailPrintCtrlRows(std::initializer_list<HrbPrintCtrlRow> before,
    const HrbDetailTableSpec &details, int first, std::initializer_list<HrbPrintCtrlRow> after = {});
QList<HrbListColumn> HrbDetailListColumns(const HrbDetailTableSpec &details);
// The catalog's query: the main table's fields before (all of them: "*"),
// the detail fields, the main table's fields after; a row for each detail
// row, in record and row order.
QByteArray HrbDetailCatalogSql(const char *mainTable, const HrbDetailTableSpec &details,
    const QStringList &before = {QStringLiteral("*")}, const QStringList &after = {});

// A genre whose card holds a detail grid (CHrbDetailGridCard): the detail
// rows are written, erased and read with the record, copied and pasted with
// the card, and shown in the list as multi-line texts, one line per row.
class CHrbDetailGenreEngine final : public CHrbGenreEngine
{
public:
    CHrbDetailGenreEngine(const HrbGenreSpec &spec, const HrbDetailTableSpec &details);

    int SafeDB(char *dataFile, char *password) override;
    int CommandWrite(int index) override;
    int CommandCopy() override;
    int CommandPaste() override;

protected:
    bool WriteDetails(CHrbDaoRecordSet &set, int id, QString *failure) override;
    bool EraseDetails(CHrbDaoRecordSet &set, int id, QString *failure) override;
    void SelectDetails(CHrbDaoRecordSet &set, int id) override;
    void FillListDetails(CHrbDaoRecordSet &set, CHrbListGrid *grid, int row) override;

    CHrbDetailGridCard *DetailCard() const;

private:
    // The stored texts of grid row r after ID and SeqNo.
    QStringList StoredTexts(CHrbDetailGridDlg &dlg, int row) const;
    // Shows the stored texts (the read fields) in the new grid row r.
    void ShowStored(CHrbDetailGridDlg &dlg, int row, const QStringList &stored) const;
    // A row's texts in the list, one per detail column.
    QStringList ListTexts(const QStringList &stored) const;
    // The notation of a stored row's date (western when none is kept).
    int StoredEra(const QStringList &stored) const;

    // A stored text as its column shows it (a date aside).
    static QString ShownText(const HrbDetailField &field, const QString &stored);
    // A stored date text; an unreadable one becomes today.
    static hrb::DateTime StoredDate(const QString &text);
    // The row's date object, made from its date cell when it has none.
    static const CEraDate &EnsureRowDate(CHrbDetailGridDlg &dlg, int row);

    bool DeleteRows(CHrbDaoRecordSet &set, int id, QString *failure) const;

    const HrbDetailTableSpec &m_details;
    // The fields as the table is made from them, with the closing entry.
    std::vector<st_HrbGenreField> m_tableFields;
    const QString m_readFields;
    QList<QStringList> m_copiedRows;
    QList<CEraDate> m_copiedDates;
};
