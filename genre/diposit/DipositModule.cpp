// The time-deposit genre ("口座$/定期"): the bank and account, the amount
// deposited, the holder, the opening day, the deposit day (which may recur,
// for instalment deposits), the maturity day, the rate and whether the
// deposit continues at maturity. The profit-and-loss summary adds up
// DIPOSIT.ToTalDepositPayment, so the table and field names are fixed.

#include "genre/banking/InstitutionCard.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/rows/RowTables.h"
#include "platform/winmsg/WindowCommand.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_RATETYPE = 11009,
    IDC_FORMULA = 11010,
    IDC_AUTOCONTINUE = 13000,
};

// clang-format off
// The check box under the labels' column, the right half empty.
const st_Layout_Infomation kContinueLine[] = {
    LINE,
      GROUP, {0, 140, 1, SPACER_F}, {IDC_AUTOCONTINUE, 80, 1, H}, CLOSE,
      GROUP, {0, 250, 1, SPACER_H}, CLOSE,
    CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// Whether the deposit is renewed, as the list shows it.
QString autoContinueText(const QString &text)
{
    return text == QLatin1String("1") ? QStringLiteral("する") : QStringLiteral("しない");
}

using Row = HrbCardRow;
const Row kRows[] = {
    HRB_INSTITUTION_ROWS(
        13001, 11000, 13016, "スーパー定期|６ヶ月据置定期|変動金利定期|外貨|期日指定定期|定期積立|積立貯金"),
    HrbSignedMoneyRow(13005, "預入額", 11004, 5, 13014, kHrbMoneyField).Field("ToTalDepositPayment").Left(),
    Row::Person(13006, "名義", 11005, 6).Field("Name").Right(),
    Row::Date(13007, "口座開設日", 11006, 8, 7).Fields("AccountDay", "ADayDivision").Line(80),
    Row::Recurring(13008, "預入日", 11007, 9)
        .Fields("DDayDivision", "DepositDay", "DepositDayInt", "DepositInterval", "SettingNotify_Dday")
        .Line(80),
    Row::NotifyDate(13009, "満期日", 11008, 15, 14, 16)
        .Fields("DepositTerm", "DTarmDivision", "SettingNotify_DTerm")
        .Line(80),
    Row::Combo(13010, "利率種別", IDC_RATETYPE, 17, "なし|固定|変動")
        .Field("RateType", 20)
        .Walk(CW_MAXLENGTH, 20)
        .Left(),
    // A pasted rate goes in as it was copied.
    Row::Rate(13012, "利率", 11011, 18, 13015, {HrbRateText, HrbRateText, nullptr})
        .Field("Rate")
        .As(HRB_SINGLE)
        .Right(),
    Row::Combo(13011, "利率計算方式", IDC_FORMULA, 19, "なし|単利|複利").Field("Formula").Half(),
    Row::Check("自動継続", IDC_AUTOCONTINUE, 20, autoContinueText)
        .Field("AutoContinue")
        .As(HRB_BOOLEAN)
        .OwnLines(kContinueLine),
    Row::Memo(13013, "備考", 11012, 21).Field("Memo"),
};

class CHrbDipositModFormView final : public hrb::banking::CHrbInstitutionCard
{
public:
    CHrbDipositModFormView()
        : CHrbInstitutionCard(13001)
    {
        AddInstitutionRows(kRows, "Diposit");
        m_rateType = RowControl<QComboBox>(IDC_RATETYPE);
        m_formula = RowControl<QComboBox>(IDC_FORMULA);
        m_autoContinue = RowControl<QCheckBox>(IDC_AUTOCONTINUE);
        // A click (never a change made by the program) tells the host's
        // control walker that the card changed.
        QObject::connect(m_autoContinue, &QCheckBox::clicked, this, [this] {
            hrb::sendWindowCommand(
                m_autoContinue, hrb::registerMessage(QStringLiteral("HRB_DIPOSIT_CHKBTNCHANGE")), 0);
        });
        FinishInstitutionCard(kRows);
    }

    void ClearCard() override
    {
        CHrbGenreCard::ClearCard();
        SetComboText(m_rateType, QStringLiteral("なし"));
        SetComboText(m_formula, QStringLiteral("なし"));
        m_autoContinue->setChecked(true);
    }

    // Field 20: whether the deposit is renewed automatically.
    QString GetCardFieldText(int field) const override
    {
        if (field == 20)
            return QString::number(m_autoContinue->isChecked() ? 1 : 0);
        return CHrbGenreCard::GetCardFieldText(field);
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        CHrbGenreCard::SetCardFieldTexts(t, source);
        if (t.size() >= 20)
            m_autoContinue->setChecked(HrbAtoi(t[19]) != 0);
    }

private:
    QComboBox *m_rateType = nullptr;
    QComboBox *m_formula = nullptr;
    QCheckBox *m_autoContinue = nullptr;
};

constexpr const char *kDateCaptions[] = {"預入日", "満期日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec
        = HrbGenreSpecFor("口座$/定期", "Diposit", "定期口座モジュール", 13002, 13021, "DIPOSIT",
            "select * from diposit where accountday between [FromDate] and [ToDate] or depositday "
            "between [FromDate] and [ToDate] or depositterm between [FromDate] and [ToDate]");
    static HrbRowTables tables;
    // The renewal has the code of a flag, as this genre has always stored it.
    HrbSetRowTables(spec, tables, kRows,
        {.print = {{"口座開設日", 2, 9, 0, 8}, {"預入日", 2, 11, 0, 10}, {"満期日", 2, 16, 0, 15}},
            .codes = {{20, "6"}}});
    spec.listGridId = 13020;
    const QString deposit = HrbSortedSelect("DIPOSIT",
        "Format(DepositDay, \"yyyy/mm/dd\"), FinancialInstitutionName, Format(DepositDayInt, "
        "\"yyyy/mm/dd\"), "
        "DepositInterval, SettingNotify_Dday");
    const QString term = HrbSortedSelect(
        "DIPOSIT", "Format(DepositTerm, \"yyyy/mm/dd\"), FinancialInstitutionName, SettingNotify_Dterm");
    spec.calendarQueries = {
        deposit,
        term + QStringLiteral(" where DepositTerm between [FromDate] and [ToDate]"),
        deposit + QStringLiteral(" WHERE SettingNotify_Dday <> 0"),
        term
            + QStringLiteral(
                " where (SettingNotify_Dterm <> 0) and (DepositTerm between [FromDate] and [ToDate])"),
        HrbNotifyFlagQuery("DIPOSIT", "SettingNotify_Dday", "WHERE"),
        HrbNotifyFlagQuery("DIPOSIT", "SettingNotify_Dterm"),
    };
    spec.calendarComment = HrbDateComment<kDateCaptions>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbDipositModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace
