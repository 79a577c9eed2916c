// The bank-account genre ("口座$/口座"): the institution and branch, the kind
// and number of the account, its holder, the day it was opened, the current
// balance and a memo. The profit-and-loss summary adds up ACCOUNT.Balance,
// so the table and field names are fixed.

#include "genre/banking/InstitutionCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"

#include <QLabel>

namespace {

using Row = HrbCardRow;
const Row kRows[] = {
    HRB_INSTITUTION_ROWS(11007, 11000, 11016, "当座|普通|通常貯金|貯蓄|通知|納税準備|外貨"),
    Row::Person(11011, "名義", 11004, 5).Field("Name").Half(),
    Row::Date(11012, "口座開設日", 11018, 7, 6).Fields("AccountDay", "DayDivision").Line(400),
    HrbSignedMoneyRow(11014, "現在の残高", 11015, 8, 11019, kHrbMoneyField).Field("Balance").Half(),
    Row::Memo(11013, "備考", 11006, 9).Field("Memo"),
};

class CHrbAccountModFormView final : public hrb::banking::CHrbInstitutionCard
{
public:
    CHrbAccountModFormView()
        : CHrbInstitutionCard(11001)
    {
        AddInstitutionRows(kRows, "Account");
        // The day's place, never shown.
        AddStatic(11017, QStringLiteral("IDC_DAM_ACOOUNTDAY"))->hide();
        FinishInstitutionCard(kRows);
    }
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("口座$/口座", "Account", "普通口座モジュール", 11003, 11005,
        "ACCOUNT", "select * from account where accountDay between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    // The opening day's display choice has the code of a text, as this
    // genre has always stored it.
    HrbSetRowTables(spec, tables, kRows, {.print = {{"口座開設日", 1, 8, 0, 7, 1}}, .codes = {{6, "4"}}});
    spec.listGridId = 11020;
    // No notifying dates: the calendar never shows an account.
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbAccountModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace
