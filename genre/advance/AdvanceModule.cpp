// The money-lent genre ("貸借$/貸付金"): loans the household has made, with
// the person, the amount, the due date of the loan period (which may be
// notified), the interest, the repayment and the person's contact. The
// profit-and-loss summary adds up ADVANCE.AdvanceMoney, so the table and
// field names are fixed.

#include "datectrl/HrbCalNormNotify.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "platform/datetime/DateTime.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_MONEY = 26038,
    IDC_LOANTERM = 26048,
    IDC_USE = 26004,
    IDC_INTEREST = 26010,
    IDC_REFUNDWAY = 26016,
    IDC_QUALIFICATION = 26021,
    IDC_TELNO = 26027,
    IDC_TELSEARCH = 26039,
    IDC_POSTNO = 26031,
    IDC_POSTSEARCH = 26040,
    IDC_ADDRESS = 26012,
    IDC_MEMO = 28009,
    IDC_LIST = 28020,
};

// List columns the module writes itself (the engine lists them as stored).
enum : int {
    COL_MONEY = 2,
    COL_INTEREST = 6,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"AdvanceMoney", HRB_CURRENCY, 0, 0},
    {"LoanTerm", HRB_DATE, 0, 0},
    {"LDayDivision", HRB_BOOLEAN, 0, 0},
    {"SettingNotify_Lday", HRB_BOOLEAN, 0, 0},
    {"Use", HRB_TEXT, 50, 0},
    {"Interest", HRB_SINGLE, 0, 0},
    {"RefundWay", HRB_TEXT, 50, 0},
    {"UseQualification", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

constexpr double kMoneyMax = 922337203685477;

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_MONEY, 0x00A9, 20, 0, 0, kMoneyMax, 0, 0, 0, 0, 0, 0},
    HRB_NOTIFY_DATE_WALK(IDC_LOANTERM, 0),
    {IDC_USE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_INTEREST, 0x00A9, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_REFUNDWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_QUALIFICATION, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_TELNO, 0x0085, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_TELSEARCH, CW_SINGLEBYTE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_POSTNO, 0x0085, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_POSTSEARCH, CW_SINGLEBYTE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_ADDRESS, CW_MAXLENGTH, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28016, 80, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28018, 80, 1, F}, {IDC_MONEY, 80, 1, H}, {26042, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {28017, 80, 1, F}, {IDC_LOANTERM, 400, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26002, 80, 1, F}, {IDC_USE, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {26008, 80, 1, F}, {IDC_INTEREST, 80, 1, H}, {26044, 20, 1, F}, CLOSE,
      GROUP, {26014, 80, 1, F}, {IDC_REFUNDWAY, 80, 1, H}, CLOSE,
    CLOSE,
    LINE, GROUP, {26019, 80, 1, F}, {IDC_QUALIFICATION, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {26025, 80, 1, F}, {IDC_TELNO, 124, 1, F}, {IDC_TELSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26029, 80, 1, F}, {IDC_POSTNO, 124, 1, F}, {IDC_POSTSEARCH, 20, 1, F}, CLOSE, CLOSE,
    LINE, GROUP, {26006, 80, 1, F}, {IDC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {28019, 80, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

class CHrbAdvanceModFormView final : public CHrbGenreCard
{
public:
    CHrbAdvanceModFormView()
        : CHrbGenreCard(101)
    {
        // Created in tab order: the amount, the due date, then the use.
        AddStatic(28016, QStringLiteral("氏名"));
        QComboBox *name = AddCombo(IDC_NAME, {}, true);
        BindField(1, name);
        AddStatic(28018, QStringLiteral("貸付額"));
        QLineEdit *money = AddEdit(IDC_MONEY, true);
        SetMoneyEdit(money);
        // With its grouping: the data file reads "1,500,000".
        BindField(2, money, kHrbMoneyAsShown);
        AddStatic(26042, QStringLiteral("円"));
        AddStatic(28017, QStringLiteral("貸付期間"));
        // The date control exists from the start, so the values a record
        // puts on a card not yet shown are kept. A stored due date that
        // cannot be read shows today, as the list does; a pasted one that
        // cannot be read leaves the card's date.
        BindDate(3, 4, 5, AddDateControl<CHrbCalNormNotify>(IDC_LOANTERM),
            {HrbDateRule::Unreadable::PastedKeepsAll, true});
        AddStatic(26002, QStringLiteral("使用用途"));
        BindField(6, AddEdit(IDC_USE, false));
        AddStatic(26008, QStringLiteral("利息"));
        QLineEdit *interest = AddEdit(IDC_INTEREST, true);
        SetKillFocusRule(interest, HrbRateRule);
        // A pasted interest goes in as it was copied.
        BindField(7, interest, {nullptr, HrbRateText, nullptr});
        AddStatic(26044, QStringLiteral("％"));
        AddTexts({{26014, "償還方法", 8, IDC_REFUNDWAY}, {26019, "利用資格", 9, IDC_QUALIFICATION}});
        AddStatic(26025, QStringLiteral("電話番号"));
        QLineEdit *tel = AddEdit(IDC_TELNO, false);
        BindField(10, tel);
        QPushButton *telSearch = AddButton(IDC_TELSEARCH, QStringLiteral("℡"));
        AddStatic(26029, QStringLiteral("郵便番号"));
        QLineEdit *post = AddEdit(IDC_POSTNO, false);
        BindField(11, post);
        QPushButton *postSearch = AddButton(IDC_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(26006, QStringLiteral("住所"));
        QLineEdit *address = AddEdit(IDC_ADDRESS, false);
        BindField(12, address);
        AddStatic(28019, QStringLiteral("備考"));
        BindField(13, AddMemo(IDC_MEMO));

        ConnectSearches(telSearch, postSearch, tel, post, address, name);
        ScrollToTopOnClear();
        FinishCard(kLayout);
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        if (t.size() >= 13)
            CHrbGenreCard::SetCardFieldTexts(t, source);
    }

private:
    QPushButton *AddButton(int id, const QString &caption)
    {
        auto *button = new QPushButton(caption, widget());
        hrb::setControlId(button, id);
        return button;
    }
};

// The list shows the amount grouped by three (an unset one as 0) and the
// interest with four decimals.
class CHrbAdvanceModule final : public CHrbGenreEngine
{
public:
    using CHrbGenreEngine::CHrbGenreEngine;

protected:
    void FillListRow(CHrbListGrid *grid, int r, const QStringList &) override
    {
        if (grid->cols() <= COL_INTEREST)
            return;
        grid->setTextMatrix(r, COL_MONEY, HrbInsertComma(grid->textMatrix(r, COL_MONEY)));
        grid->setTextMatrix(r, COL_INTEREST, HrbRateText(grid->textMatrix(r, COL_INTEREST)));
    }
};

QString comment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    return dateNo == 0 ? QStringLiteral("貸付期間期限日（%1）").arg(row.value(2)) : QString();
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("貸借$/貸付金", "Advance", "貸付金モジュール", 26034, 26086);
    spec.chronologySql = "SELECT * FROM ADVANCE where LoanTerm between [FromDate] and [ToDate]";
    spec.tables.mainTable = "ADVANCE";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|4|8|4|4|4|4|4|4|4|5");
    // The control table has no column for the display choice and the flag.
    spec.tables.ctrlFields = {"Name", "AdvanceMoney", "LoanTerm", "Use", "Interest", "RefundWay",
        "UseQualification", "TelNo", "PostNo", "Address", "Memo"};
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"氏名", 1, 2}, {"貸付額", 3, 3},
        {"貸付期間", 2, 4, 0, 5}, {"通知", 1, 6, 0, 0, 0, -1, -1}, {"使用用途", 1, 7}, {"利息", 4, 8},
        {"償還方法", 1, 9}, {"利用資格", 1, 10}, {"連絡先電話番号", 1, 11}, {"連絡先郵便番号", 1, 12},
        {"連絡先住所", 1, 13}, {"備考", 1, 14, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 6;
    spec.listColumns = {HrbTextColumn(1), {HrbListKind::Text, 2, 0, 6}, // grouped by the module
        {HrbListKind::EraDate, 4, 3, 3}, {HrbListKind::Notify, 5, 0, 3}, HrbTextColumn(6),
        {HrbListKind::Text, 7, 0, 6}, // four decimals, by the module
        HrbTextColumn(8), HrbTextColumn(9), HrbTextColumn(10), HrbTextColumn(11), HrbTextColumn(12),
        HrbTextColumn(13)};
    spec.calendarQueries = {
        QStringLiteral(
            "SELECT ADVANCE_SORT.DataID, Format(ADVANCE.LoanTerm, \"yyyy/mm/dd\"), ADVANCE.Name, "
            "ADVANCE.Memo FROM ADVANCE_SORT INNER JOIN ADVANCE ON ADVANCE_SORT.SortIndex = ADVANCE.ID "
            "where ADVANCE.LoanTerm between [FromDate] and [ToDate] ORDER BY ADVANCE_SORT.DataID"),
        QStringLiteral(
            "SELECT ADVANCE_SORT.DataID, Format(ADVANCE.LoanTerm, \"yyyy/mm/dd\"), ADVANCE.Name, "
            "ADVANCE.Memo, ADVANCE.SettingNotify_Lday FROM ADVANCE_SORT INNER JOIN ADVANCE ON "
            "ADVANCE_SORT.SortIndex = ADVANCE.ID WHERE (((ADVANCE.LoanTerm) Between [FromDate] and "
            "[ToDate]) AND ((ADVANCE.SettingNotify_Lday)<>0)) ORDER BY ADVANCE_SORT.DataID"),
        QStringLiteral("SELECT ADVANCE_SORT.DataID, ADVANCE.SettingNotify_Lday FROM ADVANCE_SORT INNER JOIN "
                       "ADVANCE ON ADVANCE_SORT.SortIndex = ADVANCE.ID WHERE ADVANCE_SORT.DataID = %d"),
    };
    spec.calendarComment = comment;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbAdvanceModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbAdvanceModule g_module(kSpec);

} // namespace
