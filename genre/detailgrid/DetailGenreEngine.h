#pragma once

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/tables/GenreTableSpec.h"

#include <QList>
#include <QStringList>

class CHrbDetailGridCard;
class CHrbDetailGridDlg;

// Where a genre keeps the rows of its detail grid: a table keyed by the
// record's ID and the row's SeqNo, its fields after those two (what the card
// and the list read), and the list column the first detail column goes to.
struct HrbDetailTableSpec
{
    const char *table;
    const st_HrbGenreField *fields;
    int firstListColumn;
};

// A genre whose card holds a detail grid (CHrbDetailGridCard): the detail
// rows are written, erased and read with the record, copied and pasted with
// the card, and shown in the list as multi-line texts, one line per row.
class CHrbDetailGenreEngine : public CHrbGenreEngine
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

    // Before a write, after the rows left entirely empty are dropped.
    virtual void PrepareWrite(CHrbDetailGridCard & /*card*/) { }
    // The stored texts of grid row r after ID and SeqNo.
    virtual QStringList StoredTexts(CHrbDetailGridDlg &dlg, int row) const = 0;
    // Shows the stored texts (the read fields) in the new grid row r.
    virtual void ShowStored(CHrbDetailGridDlg &dlg, int row, const QStringList &stored) const = 0;
    // A row's texts in the list, one per detail column.
    virtual QStringList ListTexts(const QStringList &stored) const = 0;

    CHrbDetailGridCard *DetailCard() const;
    // A stored date text; an unreadable one becomes today.
    static hrb::DateTime StoredDate(const QString &text);
    // The row's date object, made from its date cell when it has none.
    static const CEraDate &EnsureRowDate(CHrbDetailGridDlg &dlg, int row);

private:
    bool DeleteRows(CHrbDaoRecordSet &set, int id, QString *failure) const;

    const HrbDetailTableSpec &m_details;
    const QString m_readFields;
    QList<QStringList> m_copiedRows;
    QList<CEraDate> m_copiedDates;
};
