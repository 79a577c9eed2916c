/*
 * Links a genre's detail fields to its control table, print control, list and catalog, and keeps
 * the detail rows of a card's grid in their own table. The free functions turn the field list into
 * control codes, print-control rows, list columns and a catalog query. The engine writes a
 * record's rows by deleting all of them and adding each grid row again under the record's ID,
 * reads them back into the grid, and gathers every list row's details with one query. Stored and
 * shown texts differ: the era field is stored but has no column, a date is stored as a day text
 * with its era beside it, and grouped numbers are stored without commas. Copy keeps the grid's
 * texts and dates in the engine for Paste, which expects one copied date per copied data row.
 */
#include "genre/detailgrid/DetailGenreEngine.h"

#include "db/HrbDaoRecordSet.h"
#include "genre/detailgrid/DetailGridCard.h"
#include "genre/detailgrid/DetailGridDlg.h"
#include "genre/detailgrid/DetailLines.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/framework/tables/VersionManageRecordSet.h"

#include <QHash>

#include <cmath>

namespace {

// The code of a detail field's column in the control table.
const char *ctrlCode(const HrbDetailField &field)
{
    switch (field.type) {
    case HRB_DATE:
        return "1";
    case HRB_MEMO:
        return "5";
    default:
        return "4";
    }
}

// How a field's print-control row places its text, by the field's type.
int printCoordinate(const HrbDetailField &field)
{
    // A nonzero printCoordinate set on the field takes precedence; zero means the placement
    // follows from the type.
    if (field.printCoordinate)
        return field.printCoordinate;
    switch (field.type) {
    case HRB_DATE:
        return 2;
    case HRB_LONG:
    case HRB_CURRENCY:
        return 3;
    default:
        return 1;
    }
}

// Every field, the era field included, goes into the table in its order. The closing all-null
// entry matters because the vector is handed on only as a pointer (data()), with no count.
std::vector<st_HrbGenreField> tableFields(std::span<const HrbDetailField> fields)
{
    std::vector<st_HrbGenreField> out;
    for (const HrbDetailField &field : fields)
        out.push_back({field.name, field.type, field.size, 0});
    out.push_back({nullptr, 0, 0, 0});
    return out;
}

} // namespace

void HrbAddDetailCtrl(HrbGenreTableSpec &tables, const HrbDetailTableSpec &details)
{
    for (const HrbDetailField &field : details.fields) {
        // The era field has no grid column, so it gets no control entry; the codes therefore line
        // up with the grid columns.
        if (field.isEra())
            continue;
        tables.ctrlFields.append(QString::fromLatin1(field.name));
        tables.ctrlCodes.append(QString::fromLatin1(ctrlCode(field)));
    }
}

// Rows are numbered by the field's index in details.fields, so the era field uses up a number even
// though it gets no row. For example, with fields date, era, text and first = 10, the date gets 10
// with division 11, and the text gets 12.
QList<QStringList> HrbDetailPrintCtrlRows(std::initializer_list<HrbPrintCtrlRow> before,
    const HrbDetailTableSpec &details, int first, std::initializer_list<HrbPrintCtrlRow> after)
{
    QList<HrbPrintCtrlRow> rows(before);
    const std::span<const HrbDetailField> fields = details.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const HrbDetailField &field = fields[i];
        if (field.isEra())
            continue;
        HrbPrintCtrlRow row {
            field.printCaption ? field.printCaption : field.caption, printCoordinate(field), first + int(i)};
        row.memo = field.type == HRB_MEMO ? 1 : 0;
        // A date's notation is the field that follows it.
        if (field.type == HRB_DATE && i + 1 < fields.size() && fields[i + 1].isEra())
            row.division = first + int(i) + 1;
        rows.append(row);
    }
    rows.append(QList<HrbPrintCtrlRow>(after));
    // The span views the list's storage, which stays alive until the call returns.
    return HrbPrintCtrlRows(std::span<const HrbPrintCtrlRow>(rows.constData(), std::size_t(rows.size())));
}

// There is one list column per grid column, in grid order, so ListTexts' texts can be placed from
// firstListColumn onward.
QList<HrbListColumn> HrbDetailListColumns(const HrbDetailTableSpec &details)
{
    // Filled after the records, from the detail rows; dates centred.
    QList<HrbListColumn> columns;
    for (const HrbDetailField &field : details.fields) {
        if (!field.isEra())
            columns.append({HrbListKind::Text, 99, 0, field.type == HRB_DATE ? 3 : field.alignment});
    }
    return columns;
}

// All detail fields are selected, the era field included. LEFT JOIN keeps a record that has no
// detail rows as one row with empty detail columns. With main "M", table "D" and the default
// before: SELECT M.*, D.A, ... FROM M LEFT JOIN D ON M.ID = D.ID ORDER BY D.ID, D.SeqNo.
QByteArray HrbDetailCatalogSql(const char *mainTable, const HrbDetailTableSpec &details,
    const QStringList &before, const QStringList &after)
{
    const QByteArray main(mainTable);
    const QByteArray table(details.table);
    QByteArrayList columns;
    for (const QString &field : before)
        columns.append(main + "." + field.toLatin1());
    for (const HrbDetailField &field : details.fields)
        columns.append(table + "." + field.name);
    for (const QString &field : after)
        columns.append(main + "." + field.toLatin1());
    return "SELECT " + columns.join(", ") + " FROM " + main + " LEFT JOIN " + table + " ON " + main
        + ".ID = " + table + ".ID ORDER BY " + table + ".ID, " + table + ".SeqNo";
}

// m_details is a reference, so the spec must outlive the engine. m_readFields is built from
// m_tableFields, which is declared before it and so is filled first.
CHrbDetailGenreEngine::CHrbDetailGenreEngine(const HrbGenreSpec &spec, const HrbDetailTableSpec &details)
    : CHrbGenreEngine(spec)
    , m_details(details)
    , m_tableFields(tableFields(details.fields))
    , m_readFields(HrbFieldNames(m_tableFields.data()).join(QStringLiteral(", ")))
{ }

CHrbDetailGridCard *CHrbDetailGenreEngine::DetailCard() const
{
    return qobject_cast<CHrbDetailGridCard *>(Card());
}

int CHrbDetailGenreEngine::SafeDB(char *dataFile, char *password)
{
    CHrbGenreEngine::SafeDB(dataFile, password);
    // The detail table and PASSWORD, when missing, each with its version row.
    CHrbVersionManageRecordSet set(nullptr, nullptr);
    // If the file cannot be opened, nothing is created, and the result is still HRBGM_OK.
    if (!set.OpenDB(dataFile, password))
        return HRBGM_OK;
    set.CreatePasswordTable();
    set.CreateDetailTable(
        m_details.table, {QStringLiteral("ID"), QStringLiteral("SeqNo")}, m_tableFields.data());
    set.CloseDB();
    return HRBGM_OK;
}

int CHrbDetailGenreEngine::CommandWrite(int index)
{
    if (CHrbDetailGridCard *card = DetailCard()) {
        CHrbDetailGridDlg *dlg = card->GridDlg();
        // An open cell edit is ended first, so its text is checked and kept before rows are judged
        // empty.
        dlg->EndCellEdit();
        // Rows left entirely empty (no text, no date) are no details.
        CHrbCardGrid *grid = dlg->GetGrid();
        // The loop runs from the bottom, so deleting row r does not shift rows still to be
        // visited. Row 0 is the header. A row that has a date object counts as filled even when
        // all its cells are blank.
        for (int r = grid->rows() - 1; r >= 1; --r) {
            bool empty = !dlg->RowDate(r);
            for (int c = 0; empty && c < dlg->ColumnCount(); ++c)
                empty = grid->textMatrix(r, c).isEmpty();
            if (empty)
                dlg->DeleteRow(r);
        }
        if (m_details.prepareWrite)
            m_details.prepareWrite(*card);
    }
    return CHrbGenreEngine::CommandWrite(index);
}

int CHrbDetailGenreEngine::CommandCopy()
{
    const int result = CHrbGenreEngine::CommandCopy();
    CHrbDetailGridCard *card = DetailCard();
    if (result != HRBGM_OK || !card)
        return result;
    CHrbDetailGridDlg *dlg = card->GridDlg();
    CHrbCardGrid *grid = dlg->GetGrid();
    m_copiedRows.clear();
    m_copiedDates.clear();
    // Row 0 (the header) is copied as well, so m_copiedRows[r] matches grid row r. m_copiedDates
    // starts at data row 1, so its index is r - 1. A row without a date object is copied with a
    // default CEraDate.
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList texts;
        for (int c = 0; c < dlg->ColumnCount(); ++c)
            texts.append(grid->textMatrix(r, c));
        m_copiedRows.append(texts);
        if (r >= 1)
            m_copiedDates.append(dlg->RowDate(r) ? *dlg->RowDate(r) : CEraDate());
    }
    return result;
}

int CHrbDetailGenreEngine::CommandPaste()
{
    const int result = CHrbGenreEngine::CommandPaste();
    CHrbDetailGridCard *card = DetailCard();
    if (result != HRBGM_OK || !card || m_copiedRows.isEmpty())
        return result;
    CHrbDetailGridDlg *dlg = card->GridDlg();
    CHrbCardGrid *grid = dlg->GetGrid();
    // InitGrid frees the old rows' dates. The copied header texts then overwrite row 0, and
    // setRows makes exactly the copied number of rows.
    dlg->InitGrid();
    grid->setRows(int(m_copiedRows.size()));
    for (int r = 0; r < m_copiedRows.size(); ++r) {
        for (int c = 0; c < dlg->ColumnCount(); ++c)
            grid->SetCellText(r, c, m_copiedRows[r].value(c));
    }
    // Every pasted row carries its copied date (copied with the rows, one
    // per data row).
    for (int r = 1; r < grid->rows(); ++r)
        dlg->SetRowDate(r, m_copiedDates[r - 1]);
    dlg->FitWidths();
    dlg->FitHeights();
    card->UpdateRowButtons(false);
    return result;
}

// A date made here from the cell text gets era 1. The reference points into the object owned by
// the grid cell, which SetRowDate later updates in place.
const CEraDate &CHrbDetailGenreEngine::EnsureRowDate(CHrbDetailGridDlg &dlg, int row)
{
    if (!dlg.RowDate(row))
        dlg.SetRowDate(row, CEraDate(1, StoredDate(dlg.GetGrid()->textMatrix(row, dlg.DateColumn()))));
    return *dlg.RowDate(row);
}

bool CHrbDetailGenreEngine::DeleteRows(CHrbDaoRecordSet &set, int id, QString *failure) const
{
    long count = 0;
    // This opens all of the record's rows and leaves the set open. WriteDetails adds to that same
    // set afterwards, and the callers close it.
    if (!set.OpenRS(QStringLiteral("SELECT * FROM %1 WHERE ID = %2 ORDER BY ID, SeqNo")
                        .arg(QString::fromLatin1(m_details.table))
                        .arg(id))
        || !set.GetRecCount(&count)) {
        *failure = QStringLiteral("削除に失敗しました。");
        return false;
    }
    // Position 0 is deleted once per counted row, so no running index into the shrinking set is
    // needed.
    for (long i = 0; i < count; ++i) {
        if (!set.DeleteRecValue(0L)) {
            *failure = QStringLiteral("削除に失敗しました。");
            return false;
        }
    }
    return true;
}

bool CHrbDetailGenreEngine::WriteDetails(CHrbDaoRecordSet &set, int id, QString *failure)
{
    CHrbDetailGridCard *card = DetailCard();
    if (!card)
        return true;
    // The rows are replaced rather than updated. SeqNo is the grid row number, so each write
    // renumbers the rows as 1..n in grid order.
    if (!DeleteRows(set, id, failure))
        return false;
    CHrbDetailGridDlg *dlg = card->GridDlg();
    for (int r = 1; r < dlg->GetGrid()->rows(); ++r) {
        QStringList texts = QStringList {QString::number(id), QString::number(r)} + StoredTexts(*dlg, r);
        if (!set.AddRecValue(&texts, 1)) {
            *failure = QStringLiteral("新規登録に失敗しました。");
            return false;
        }
    }
    // On an earlier failure the set is returned still open.
    set.CloseRS();
    return true;
}

bool CHrbDetailGenreEngine::EraseDetails(CHrbDaoRecordSet &set, int id, QString *failure)
{
    const bool ok = DeleteRows(set, id, failure);
    // The set is closed whether or not the delete succeeded.
    set.CloseRS();
    return ok;
}

void CHrbDetailGenreEngine::SelectDetails(CHrbDaoRecordSet &set, int id)
{
    CHrbDetailGridCard *card = DetailCard();
    if (!card)
        return;
    CHrbDetailGridDlg *dlg = card->GridDlg();
    CHrbCardGrid *grid = dlg->GetGrid();
    // The grid is left with only its header, so each record read is appended at grid->rows(). A
    // record whose read fails is skipped, and the later rows move up to fill its place.
    dlg->InitGrid();
    long count = 0;
    if (set.OpenRS(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3 ORDER BY ID, SeqNo")
                       .arg(m_readFields, QString::fromLatin1(m_details.table))
                       .arg(id))
        && set.GetRecCount(&count)) {
        QStringList row;
        for (long i = 0; i < count; ++i) {
            if (!set.GetRecValue(i, &row, 0))
                continue;
            const int r = grid->rows();
            grid->setRows(r + 1);
            ShowStored(*dlg, r, row);
        }
        // Computed columns are recalculated once, after all rows are in.
        dlg->RecalcComputed();
        dlg->FitWidths();
        dlg->FitHeights();
    }
    set.CloseRS();
    card->UpdateRowButtons(false);
}

void CHrbDetailGenreEngine::FillListDetails(CHrbDaoRecordSet &set, CHrbListGrid *grid, int row)
{
    // One query for the detail rows of every record shown (or of the one
    // row's record), in record and row order, then each list row's
    // multi-line texts.
    QHash<int, QList<QStringList>> details;
    // A row above 0 limits the query to that list row's record ID. Otherwise every record's
    // details are read, and rows 1..rows()-1 are filled.
    const QString only = row > 0 ? QStringLiteral(" WHERE ID = %1").arg(grid->GetData(row)) : QString();
    long count = 0;
    if (set.OpenRS(QStringLiteral("SELECT ID, %1 FROM %2%3 ORDER BY ID, SeqNo")
                       .arg(m_readFields, QString::fromLatin1(m_details.table), only))
        && set.GetRecCount(&count)) {
        QStringList stored;
        for (long i = 0; i < count; ++i) {
            if (set.GetRecValue(i, &stored, 0))
                details[HrbAtoi(stored.value(0))].append(stored.mid(1));
        }
    }
    set.CloseRS();
    const int first = row > 0 ? row : 1;
    const int last = row > 0 ? row : grid->rows() - 1;
    for (int r = first; r <= last; ++r) {
        QStringList texts;
        const QList<QStringList> rows = details.value(int(grid->GetData(r)));
        for (const QStringList &stored : rows) {
            QStringList line = ListTexts(stored);
            // The columns line up before this row, so padding its own texts
            // keeps them lined up without counting the lines written so far.
            hrb::detail::padLineCounts(line);
            if (texts.isEmpty()) {
                texts = line;
                continue;
            }
            // Each list column gets one line per detail row. For example, detail rows ("A", "1")
            // and ("BB", "2") give column texts "A\nBB" and "1\n2". Every line has the same count,
            // one per grid column, because ListTexts always returns that many.
            for (int c = 0; c < texts.size(); ++c)
                texts[c] += u'\n' + line[c];
        }
        // A record without detail rows leaves texts empty, so its list cells are not written.
        for (int c = 0; c < texts.size(); ++c)
            grid->setTextMatrix(r, m_details.firstListColumn + c, texts[c]);
    }
}

// The stored texts follow m_details.fields index by index. The first era field's value is used,
// and 1 when the fields have no era field.
int CHrbDetailGenreEngine::StoredEra(const QStringList &stored) const
{
    for (std::size_t i = 0; i < m_details.fields.size(); ++i) {
        if (m_details.fields[i].isEra())
            return HrbAtoi(stored.value(qsizetype(i)));
    }
    return 1;
}

QStringList CHrbDetailGenreEngine::StoredTexts(CHrbDetailGridDlg &dlg, int row) const
{
    QStringList texts;
    int col = 0;
    // col advances only for grid columns, while texts takes every field, so after the era field
    // the two counts differ by one.
    for (const HrbDetailField &field : m_details.fields) {
        if (field.isEra()) {
            // The era and the date come from the row's date object, not from the cell text.
            // EnsureRowDate creates that object if it is missing, so writing can add dates to the
            // grid.
            texts.append(QString::number(EnsureRowDate(dlg, row).GetEra()));
            continue;
        }
        QString text = dlg.GetGrid()->textMatrix(row, col++);
        if (field.type == HRB_DATE) {
            const hrb::DateTime date = EnsureRowDate(dlg, row).GetDate();
            text = HrbDayText(date);
        } else if (field.has(HrbDetailField::Whole) && !text.trimmed().isEmpty()) {
            // A Whole field is rounded to the nearest integer: llround turns "12.5" into "13" and
            // "-2.5" into "-3". A blank text stays blank.
            text = QString::number(qint64(std::llround(HrbAtof(text))));
        } else if (field.has(HrbDetailField::Grouped)) {
            // For example, "1,234" is stored as "1234".
            text.remove(u',');
        }
        texts.append(text);
    }
    return texts;
}

void CHrbDetailGenreEngine::ShowStored(CHrbDetailGridDlg &dlg, int row, const QStringList &stored) const
{
    // A row without a kept notation shows its date in western notation.
    const int era = StoredEra(stored) ? 1 : 0;
    int col = 0;
    for (std::size_t i = 0; i < m_details.fields.size(); ++i) {
        const HrbDetailField &field = m_details.fields[i];
        if (field.isEra())
            continue;
        // i indexes the stored texts and includes the era field; col counts grid columns only.
        const QString text = stored.value(qsizetype(i));
        if (field.type == HRB_DATE) {
            const CEraDate date(era, StoredDate(text));
            dlg.SetRowDate(row, date);
            dlg.GetGrid()->SetCellText(row, col++, date.Format());
        } else {
            dlg.GetGrid()->SetCellText(row, col++, ShownText(field, text));
        }
    }
}

QStringList CHrbDetailGenreEngine::ListTexts(const QStringList &stored) const
{
    QStringList texts;
    for (std::size_t i = 0; i < m_details.fields.size(); ++i) {
        const HrbDetailField &field = m_details.fields[i];
        const QString text = stored.value(qsizetype(i));
        if (field.type == HRB_DATE)
            texts.append(CHrbCalCtrlUtil().FromEra(StoredEra(stored), StoredDate(text)));
        else if (!field.isEra())
            texts.append(ShownText(field, text));
    }
    return texts;
}

QString CHrbDetailGenreEngine::ShownText(const HrbDetailField &field, const QString &stored)
{
    return field.has(HrbDetailField::Grouped) ? HrbInsertComma(stored) : stored;
}

hrb::DateTime CHrbDetailGenreEngine::StoredDate(const QString &text)
{
    // A copy is made because HrbParseDateText takes its argument as a non-const reference.
    QString part = text;
    hrb::DateTime date = HrbParseDateText(part);
    DefaultToToday(date);
    return date;
}
