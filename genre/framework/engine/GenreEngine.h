#pragma once

#include "genre/framework/engine/GenreSpec.h"
#include "genre/framework/module/GenreModule.h"
#include "genre/framework/tables/GenreRecordSet.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class CHrbCalCtrlUtil;
class CHrbGenreCard;
class CHrbListGrid;
class CHrbModuleListWnd;

// The module object every genre of records is: it runs the host's commands
// over the genre's tables as its description gives them.
//
// - Record index i is the i-th record in the order of <T>_SORT.DataID (the
//   list shows the same rows in the same order).
// - Every command's changes land together or not at all (one transaction):
//   a record with its sort row, an erase of both, a whole sort order.
// - A failed command says so (0x8000 and the message of the command) and
//   leaves the data file as it was.
class CHrbGenreEngine : public CHrbGenreModule
{
public:
    explicit CHrbGenreEngine(const HrbGenreSpec &spec);
    ~CHrbGenreEngine() override;

    int Startup(QWidget *parent, QWidget **listWindow, QWidget **cardWindow) override;
    int Shutdown() override;
    int ReloadList(int *count) override;
    int CommandNew() override;
    int CommandWrite(int index) override;
    int CommandErase(int index) override;
    int CommandCopy() override;
    int CommandPaste() override;
    int CommandSelect(int index) override;
    int GetNotifyData(
        hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly) override;
    int ChangeNotifyState(int dataId, int fieldId, int state) override;
    void SaveSortOrder() override;

    const HrbGenreSpec &Spec() const { return m_spec; }
    CHrbGenreCard *Card() const { return m_card; }
    CHrbListGrid *ListGrid() const;
    // The N texts of the field list, read from the card.
    // A date field the shown record does not hold (NULL or unreadable) is
    // given as empty while the user has not changed it, though the card
    // shows a stand-in.
    QStringList CardTexts() const;
    int FieldCount() const { return m_fieldCount; }

    // The list text of one column for a record row (column 0 the ID).
    QString ListText(const HrbListColumn &column, const QStringList &row) const;

protected:
    // Genres with detail rows (keyed by the record's ID and a SeqNo) keep
    // them with the record: written and erased inside the command's
    // transaction on the same record set, read after the record. A false
    // result undoes the whole command; failure names its message.
    virtual bool WriteDetails(CHrbDaoRecordSet & /*set*/, int /*id*/, QString * /*failure*/) { return true; }
    virtual bool EraseDetails(CHrbDaoRecordSet & /*set*/, int /*id*/, QString * /*failure*/) { return true; }
    virtual void SelectDetails(CHrbDaoRecordSet & /*set*/, int /*id*/) { }
    // The genre's own texts of list row r, after the engine filled its
    // columns from the record (the main table's fields, the ID first). Called
    // for each row of a whole fill and for the one row a save changes.
    virtual void FillListRow(CHrbListGrid * /*grid*/, int /*r*/, const QStringList & /*record*/) { }
    // After the list rows are filled (row data = record ID), before sizing:
    // every row when row is 0, else only list row row.
    virtual void FillListDetails(CHrbDaoRecordSet & /*set*/, CHrbListGrid * /*grid*/, int /*row*/) { }
    // A message of the commands (bracketed by HRB2_CALWND_ENABLE when the
    // genre says so).
    void ShowMessage(const QString &text, bool information = false) const;

    virtual QString MakeCalendarComment(int dateNo, const QStringList &row, const hrb::DateTime &date) const;
    QString MakeRowComment(int dateNo, const QStringList &row) const;
    // The calendar: the query that reads date kind dateNo's records of the
    // period (period: the text selects by [FromDate] and [ToDate] itself),
    // and the items of row k of its result (DataID first, the date second).
    virtual QString CalendarQuery(
        const QString &text, bool period, const hrb::DateTime &from, const hrb::DateTime &to) const;
    virtual void AddCalendarItems(CalendarItemList *items, int dateNo, int k, const QStringList &row,
        bool period, const hrb::DateTime &from, const hrb::DateTime &to) const;
    // The items of a row's date recurring from base in the period (base
    // itself left out when it recurs).
    void AddRecurrences(CalendarItemList *items, int dateNo, int k, const QStringList &row,
        const hrb::DateTime &base, int interval, const hrb::DateTime &intervalBase, const hrb::DateTime &from,
        const hrb::DateTime &to) const;

private:
    struct Record
    {
        int dataId;
        int id;
    };
    bool OpenDatabase();
    // The sort row and ID of record index, counted as the list counts.
    std::optional<Record> RecordAt(int index);
    QString Table() const;
    QString RecordQuery() const;
    void FillPersonCombos();
    // After a write or an erase the list changes by one row: that row is
    // read and shown again (or appended, or removed) instead of the whole
    // list. False when the list does not show what the command started
    // from; the caller fills it whole.
    bool ReloadChangedRow(CHrbListGrid *grid, int *count);
    // Startup, ReloadList and CommandSelect; a failed allocation ends them.
    int MakeWindows(QWidget *parent, QWidget **listWindow, QWidget **cardWindow);
    int FillList(int *count);
    void ReportListReadFailure();
    int SelectRecord(int index);
    void FillRow(CHrbListGrid *grid, int r, const QStringList &record);
    // After texts (field 1 first) were put on the card: remembers the date
    // fields among them that hold no date, with the card's stand-in text.
    void RememberNullDates(const QStringList &texts);

    // A copy, so a genre may build its description in place.
    const HrbGenreSpec m_spec;
    CHrbGenreRecordSet m_recordSet;
    int m_fieldCount = 0;
    QByteArray m_catalogSql; // unless the genre names them: from the main table
    QByteArray m_printControlSql;
    QPointer<CHrbGenreCard> m_card;
    QPointer<CHrbModuleListWnd> m_listWnd;
    QString m_clipFormat;
    std::unique_ptr<CHrbCalCtrlUtil> m_dateText;
    struct ListTextMemo;
    // While the whole list is filled.
    std::unique_ptr<ListTextMemo> m_listMemo;
    // The record the last write stored or erase removed, until the list
    // shows it.
    struct Changed
    {
        int id;
        int index; // its list index; -1 for a new record
        int count; // records the list showed before the command
        bool erased;
    };
    std::optional<Changed> m_changed;
    QHash<int, QString> m_nullDates; // field -> the stand-in the card showed
};
