// The hospital-visits genre ("健康$/通院履歴"): one card per hospital a
// family member goes to, with the visits kept in ILLNESS_HISTORY under the
// record's ID and the visit's SeqNo.

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/DatedDetailRows.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/hospital/HospitalHistoryCard.h"
#include "genre/hospital/HospitalHistoryGridDlg.h"
#include "genre/hospital/VisitRules.h"

#include <QHash>

using namespace visit;

namespace {

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"Hospital", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {nullptr, 0, 0, 0},
};

const st_HrbGenreField kCtrlFields[] = {
    {"Name", HRB_INTEGER, 0, 0},
    {"Hospital", HRB_INTEGER, 0, 0},
    {"TelNo", HRB_INTEGER, 0, 0},
    {"PostNo", HRB_INTEGER, 0, 0},
    {"Address", HRB_INTEGER, 0, 0},
    {"IllnessDate", HRB_INTEGER, 0, 0},
    {"IllnessHistory", HRB_INTEGER, 0, 0},
    {"IllnessMemo", HRB_INTEGER, 0, 0},
    {nullptr, 0, 0, 0},
};

const st_HrbGenreField kVisitFields[] = {
    {"ID", HRB_LONG, 0, 0},
    {"SeqNo", HRB_LONG, 0, 0},
    {"IllnessDate", HRB_DATE, 0, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"IllnessHistory", HRB_TEXT, 50, 0},
    {"IllnessMemo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

const char *const kVisitTable = "ILLNESS_HISTORY";

QStringList printRow(const char *caption, int sortIndex, int memo, int coordinate, int division, int original)
{
    const QString s = QString::number(sortIndex);
    return {QString::fromUtf8(caption), QStringLiteral("1"), s, s, QString::number(memo),
        QString::number(coordinate), QString(), QString(), QStringLiteral("0"), QString::number(division),
        QStringLiteral("0"), QStringLiteral("0"), QString::number(original)};
}

constexpr double kNoRange = 0;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {28007, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26028, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26029, 0x0085, 20, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26030, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26031, 0x0085, 10, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26023, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26033, 0x0004, 100, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {28021, 0x0010, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 26034, 0},
    {26035, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {26036, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

QString visitQuery(int id)
{
    return QStringLiteral("SELECT * FROM ILLNESS_HISTORY WHERE ID = ") + QString::number(id)
        + QStringLiteral(" ORDER BY ID, SeqNo");
}

QString visitReadQuery(int id)
{
    return QStringLiteral("SELECT IllnessDate, DayDivision, IllnessHistory, IllnessMemo FROM ILLNESS_HISTORY "
                          "WHERE ID = ")
        + QString::number(id) + QStringLiteral(" ORDER BY ID, SeqNo");
}

bool deleteRows(CHrbDaoRecordSet &set, int id, QString *failure)
{
    long count = 0;
    if (!set.OpenRS(visitQuery(id)) || !set.GetRecCount(&count)) {
        *failure = QStringLiteral("削除に失敗しました。");
        return false;
    }
    for (long i = 0; i < count; ++i) {
        if (!set.DeleteRecValue(0L)) {
            *failure = QStringLiteral("削除に失敗しました。");
            return false;
        }
    }
    return true;
}

class CHrbHospitalHistoryModule final : public CHrbGenreEngine
{
public:
    explicit CHrbHospitalHistoryModule(const HrbGenreSpec &spec)
        : CHrbGenreEngine(spec)
    { }

    int SafeDB(char *dataFile, char *password) override
    {
        CHrbGenreEngine::SafeDB(dataFile, password);
        CreateVisitTable(dataFile, password);
        return HRBGM_OK;
    }

    int CommandWrite(int index) override
    {
        if (CHrbHospitalHistoryModFormView *card = VisitCard()) {
            CHrbHospitalHistoryGridDlg *dlg = card->GridDlg();
            dlg->EndCellEdit();
            // Rows left entirely empty (no text, no date) are not visits.
            CHrbCardGrid *grid = dlg->GetGrid();
            for (int r = grid->rows() - 1; r >= 1; --r) {
                bool empty = !dlg->RowDate(r);
                for (int c = 0; empty && c < ColumnCount; ++c)
                    empty = grid->textMatrix(r, c).isEmpty();
                if (empty)
                    dlg->DeleteVisitRow(r);
            }
        }
        return CHrbGenreEngine::CommandWrite(index);
    }

    int CommandCopy() override
    {
        const int result = CHrbGenreEngine::CommandCopy();
        CHrbHospitalHistoryModFormView *card = VisitCard();
        if (result == HRBGM_OK && card)
            m_copiedRows.Copy(*card->GridDlg(), ColumnCount);
        return result;
    }

    int CommandPaste() override
    {
        const int result = CHrbGenreEngine::CommandPaste();
        CHrbHospitalHistoryModFormView *card = VisitCard();
        if (result != HRBGM_OK || !card || m_copiedRows.IsEmpty())
            return result;
        CHrbHospitalHistoryGridDlg *dlg = card->GridDlg();
        dlg->InitVisitGrid();
        m_copiedRows.Paste(*dlg, ColumnCount, ColDate);
        dlg->FitWidths();
        dlg->FitHeights();
        card->UpdateRowButtons(false);
        return result;
    }

protected:
    bool WriteDetails(CHrbDaoRecordSet &set, int id, QString *failure) override
    {
        CHrbHospitalHistoryModFormView *card = VisitCard();
        if (!card)
            return true;
        if (!deleteRows(set, id, failure))
            return false;
        CHrbHospitalHistoryGridDlg *dlg = card->GridDlg();
        CHrbCardGrid *grid = dlg->GetGrid();
        for (int r = 1; r < grid->rows(); ++r) {
            if (!dlg->RowDate(r))
                dlg->SetRowDate(
                    r, CEraDate(1, CHrbDatedDetailRows::StoredDate(grid->textMatrix(r, ColDate))));
            const CEraDate *rowDate = dlg->RowDate(r);
            const hrb::DateTime date = rowDate->GetDate();
            QStringList texts {QString::number(id), QString::number(r),
                QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day()),
                QString::number(rowDate->GetEra()), grid->textMatrix(r, ColContent),
                grid->textMatrix(r, ColMemo)};
            if (!set.AddRecValue(&texts, 1)) {
                *failure = QStringLiteral("新規登録に失敗しました。");
                return false;
            }
        }
        set.CloseRS();
        return true;
    }

    bool EraseDetails(CHrbDaoRecordSet &set, int id, QString *failure) override
    {
        const bool ok = deleteRows(set, id, failure);
        set.CloseRS();
        return ok;
    }

    void SelectDetails(CHrbDaoRecordSet &set, int id) override
    {
        CHrbHospitalHistoryModFormView *card = VisitCard();
        if (!card)
            return;
        CHrbHospitalHistoryGridDlg *dlg = card->GridDlg();
        CHrbCardGrid *grid = dlg->GetGrid();
        dlg->InitVisitGrid();
        long count = 0;
        if (set.OpenRS(visitReadQuery(id)) && set.GetRecCount(&count)) {
            QStringList row;
            for (long i = 0; i < count; ++i) {
                if (!set.GetRecValue(i, &row, 0))
                    continue;
                const int r = grid->rows();
                grid->setRows(r + 1);
                // Each visit keeps the notation it was entered in.
                const CEraDate date(
                    HrbAtoi(row.value(1)) ? 1 : 0, CHrbDatedDetailRows::StoredDate(row.value(0)));
                dlg->SetRowDate(r, date);
                grid->SetCellText(r, ColDate, date.Format());
                grid->SetCellText(r, ColContent, row.value(2));
                grid->SetCellText(r, ColMemo, row.value(3));
            }
            dlg->FitWidths();
            dlg->FitHeights();
        }
        set.CloseRS();
        card->UpdateRowButtons(false);
    }

    void FillListDetails(CHrbDaoRecordSet &set, CHrbListGrid *grid) override
    {
        // One query for the visits of every record, in record and visit
        // order, then each list row's three multi-line texts.
        QHash<int, QList<QStringList>> visits;
        long count = 0;
        if (set.OpenRS(QStringLiteral("SELECT ID, IllnessDate, DayDivision, IllnessHistory, IllnessMemo FROM "
                                      "ILLNESS_HISTORY ORDER BY ID, SeqNo"))
            && set.GetRecCount(&count)) {
            QStringList row;
            for (long i = 0; i < count; ++i) {
                if (set.GetRecValue(i, &row, 0))
                    visits[HrbAtoi(row.value(0))].append(row.mid(1));
            }
        }
        set.CloseRS();
        CHrbCalCtrlUtil dates;
        for (int r = 1; r < grid->rows(); ++r) {
            const QList<QStringList> rows = visits.value(int(grid->GetData(r)));
            QStringList texts(ColumnCount);
            for (int m = 0; m < rows.size(); ++m) {
                if (m > 0) {
                    for (QString &t : texts)
                        t.append(u'\n');
                }
                texts[0] += dates.FromEra(
                    HrbAtoi(rows[m].value(1)), CHrbDatedDetailRows::StoredDate(rows[m].value(0)));
                texts[1] += rows[m].value(2);
                texts[2] += rows[m].value(3);
                padLineCounts(texts);
            }
            for (int c = 0; c < ColumnCount; ++c)
                grid->setTextMatrix(r, 6 + c, texts[c]);
        }
    }

private:
    CHrbHospitalHistoryModFormView *VisitCard() const
    {
        return qobject_cast<CHrbHospitalHistoryModFormView *>(Card());
    }

    // ILLNESS_HISTORY and PASSWORD, when missing, the visit table with its
    // version row.
    void CreateVisitTable(char *dataFile, char *password)
    {
        CHrbVersionManageRecordSet set(nullptr, nullptr);
        if (!set.OpenDB(dataFile, password))
            return;
        set.CreatePasswordTable();
        set.CreateDetailTable(kVisitTable, kVisitFields, {QStringLiteral("ID"), QStringLiteral("SeqNo")});
        set.CloseDB();
    }

    CHrbDatedDetailRows m_copiedRows;
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec;
    spec.name = "健康$/通院履歴";
    spec.id = "Hospital_History";
    spec.description = "通院履歴モジュール";
    spec.icon = 26021;
    spec.smallIcon = 28047;
    spec.catalogSql
        = "SELECT HOSPITAL_HISTORY.*, ILLNESS_HISTORY.IllnessDate, ILLNESS_HISTORY.DayDivision, "
          "ILLNESS_HISTORY.IllnessHistory, ILLNESS_HISTORY.IllnessMemo FROM HOSPITAL_HISTORY LEFT JOIN "
          "ILLNESS_HISTORY ON HOSPITAL_HISTORY.ID = ILLNESS_HISTORY.ID ORDER BY ILLNESS_HISTORY.ID, "
          "ILLNESS_HISTORY.SeqNo";
    // The visits of the period, by their day (no chronology field is
    // printed, but the query runs).
    spec.chronologySql
        = "SELECT HOSPITAL_HISTORY.*, ILLNESS_HISTORY.IllnessDate, ILLNESS_HISTORY.IllnessHistory "
          "FROM HOSPITAL_HISTORY INNER JOIN ILLNESS_HISTORY ON HOSPITAL_HISTORY.ID = "
          "ILLNESS_HISTORY.ID where ILLNESS_HISTORY.IllnessDate between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql
        = "SELECT filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology "
          "FROM HOSPITAL_HISTORY_PRINT_CTRL";
    spec.tables.mainTable = "HOSPITAL_HISTORY";
    spec.tables.fields = kFields;
    spec.tables.ctrlFields = HrbFieldNames(kCtrlFields);
    for (const char *code : {"2", "4", "4", "4", "4", "1", "4", "5"})
        spec.tables.ctrlCodes.append(QString::fromLatin1(code));
    spec.tables.printCtrlRows = {
        printRow("No", 1, 0, 3, 0, 1),
        printRow("氏名", 2, 0, 1, 0, 2),
        printRow("病院", 3, 0, 1, 0, 3),
        printRow("電話番号", 4, 0, 1, 0, 4),
        printRow("郵便番号", 5, 0, 1, 0, 5),
        printRow("住所", 6, 0, 1, 0, 6),
        printRow("通院日付", 7, 0, 2, 8, 7),
        printRow("通院内容", 8, 0, 1, 0, 9),
        printRow("備考", 9, 1, 1, 0, 10),
    };
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = 28020;
    spec.rowNumberAlignment = 0;
    for (int field = 1; field <= 5; ++field)
        spec.listColumns.append({HrbListKind::Text, field, 0, 0});
    // Columns 6 to 8 are the visits, filled after the records.
    for (int alignment : {3, 0, 0})
        spec.listColumns.append({HrbListKind::Text, 99, 0, alignment});
    spec.bracketMessages = true;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbHospitalHistoryModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbHospitalHistoryModule g_module(kSpec);

} // namespace
