// The qualifications genre ("会員・資格$/資格"): each qualification with its
// holder, number, acquisition date, term of validity (once or recurring),
// kind and remarks.

#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/recurring/RecurringGenre.h"
#include "platform/datetime/DateTime.h"

namespace {

// HrbTermCalendarQueries and HrbRowRecurringTerm both find the start row by this control, so it
// must equal the control given to HrbTermStartRow below.
constexpr int IDC_ACQUISITIONDAY = 30036;

using Row = HrbCardRow;
// Field numbers run 1 to 12 in record order. The recurring row takes five fields from 6 (division,
// date, interval base, interval, notify), which GetCardFieldText and SetCardFieldTexts rely on.
const Row kRows[] = {
    Row::Text(29026, "資格名称", 29009, 1).Field("QualificationName").Line(280),
    Row::Person(29027, "氏名", 29010, 2).Field("Name").Left(),
    Row::Text(29029, "番号", 29028, 3).Field("QualificationNo", 20).Walk(0x0005, 20).Right(),
    HrbTermStartRow(29030, "取得日", IDC_ACQUISITIONDAY, 5, 4, "AcquisitionDay", "ADayDivision"),
    Row::Recurring(29031, "有効期限", 30037, 6)
        .Fields("VDayDivision", "ValidityTermDay", "ValidityTermIntervalDay", "ValidityTermInterval",
            "SettingNotify_Vday")
        .Line(280),
    Row::Combo(29033, "資格種類", 29032, 11, "国家資格|公的資格|社内資格|その他の資格")
        .Field("Qualification")
        .Half(),
    Row::Memo(29023, "備考", 29011, 12).Field("Memo").Line(80),
};
// Index in kRows of the validity row, which the card builds by hand; reordering kRows means
// changing it.
constexpr int kValidityRow = 4;

// The validity term is a recurring date control that may hold no date, which
// the card handles itself (fields 6 to 10); the other fields are bound.
class CHrbQualificationModFormView final : public CHrbRowCard
{
public:
    CHrbQualificationModFormView()
        : CHrbRowCard(29000)
    {
        const std::span<const Row> rows(kRows);
        // Rows before the validity are added the usual way and bound to their fields.
        AddRows(rows.first(kValidityRow));
        const Row &validity = rows[kValidityRow];
        AddStatic(validity.label, QString::fromUtf8(validity.caption));
        // The validity gets its label and a CHrbCalRegNotNotify that no field binding reaches; its
        // values pass only through the overrides below.
        m_validity = AddDateControl<CHrbCalRegNotNotify>(validity.control);
        AddRows(rows.subspan(kValidityRow + 1));
        ScrollToTopOnClear();
        // The layout still comes from every row, so the hand-built control is placed like the
        // others.
        FinishCard(HrbRowLayout(kRows).data());
    }

    void ClearCard() override
    {
        CHrbRowCard::ClearCard();
        const QDate today = hrb::DateTime::currentTime().date();
        // After the bound fields are cleared, the validity shows today in western notation (1),
        // with notify 1 and interval 0. A new card is therefore due once, today.
        m_validity->SetChoiceData(1, today.year(), today.month(), today.day(), 1, 0, hrb::DateTime(today));
    }

    QString GetCardFieldText(int field) const override
    {
        // Fields 6 to 10 belong to the validity; the rest come from the bound controls.
        if (field < 6 || field > 10)
            return CHrbRowCard::GetCardFieldText(field);
        int div = 0, year = 0, month = 0, day = 0, notify = 0, interval = 0;
        hrb::DateTime base;
        m_validity->GetChoiceData(div, year, month, day, notify, interval, base);
        // Year, month and day all 0 is the control's none, for which fields 6 to 8 give division 0
        // and empty dates whatever else the control holds.
        const bool noDate = year == 0 && month == 0 && day == 0;
        switch (field) {
        case 6:
            return QString::number(noDate ? 0 : div);
        case 7:
            return noDate ? QString() : HrbDayText(year, month, day);
        case 8:
            return noDate || !base.isValid() ? QString() : HrbDayText(base);
        case 9:
            // An interval outside ±32766 is written as 0.
            return QString::number(interval > 32766 || interval < -32766 ? 0 : interval);
        default:
            return QString::number(notify);
        }
    }

    QWidget *DateControlOf(int field) const override
    {
        // Both the term's date (7) and its interval base (8) answer with the one validity control.
        return field == 7 || field == 8 ? m_validity : CHrbRowCard::DateControlOf(field);
    }

    void SetCardFieldTexts(const QStringList &texts, Source source) override
    {
        CHrbRowCard::SetCardFieldTexts(texts, source);
        // texts[k-1] holds field k, so the validity's fields are texts[5] to texts[9] and at least
        // 10 texts are needed.
        if (texts.size() < 10)
            return;
        // No validity date (an empty or unreadable one) shows as none; the
        // interval's base cannot be empty.
        QString validityText = texts[6], baseText = texts[7];
        const hrb::DateTime validity = HrbParseDateText(validityText);
        hrb::DateTime base = HrbParseDateText(baseText);
        CHrbGenreModuleDates::DefaultToToday(base);
        const bool has = validity.isValid();
        // Any nonzero division or notify is passed as 1. An unread date such as ab/cd/ef passes
        // year, month and day 0, the control's none.
        m_validity->SetChoiceData(HrbAtoi(texts[5]) ? 1 : 0, has ? validity.year() : 0,
            has ? validity.month() : 0, has ? validity.day() : 0, HrbAtoi(texts[9]) ? 1 : 0,
            HrbAtoi(texts[8]), base);
    }

private:
    CHrbCalRegNotNotify *m_validity = nullptr;
};

// The calendar item's name, followed by the qualification's name in brackets.
constexpr const char *kDateNames[] = {"資格更新日"};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor("会員・資格$/資格", "Qualification", "資格モジュール", 29002, 29003,
        "QUALIFICATION",
        "select * from qualification where paymentterm between [FromDate] and [ToDate] or "
        "securityterm  between [FromDate] and [ToDate]");
    // The validity's list columns are written by the recurring-term engine.
    spec.listGridId = 30038;
    // Static, so the tables outlive this call.
    static HrbRowTables tables;
    HrbSetTermRowTables(spec, tables, kRows, "4|2|4|6|1|6|1|1|4|6|2|5");
    // With true, the first query keeps only records that have a validity date, so a validity of
    // none gives no calendar item. The second query's keyword is lower case.
    spec.calendarQueries = HrbTermCalendarQueries("QUALIFICATION", kRows, IDC_ACQUISITIONDAY, true, "where");
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbQualificationModFormView; };
    return spec;
}

// The validity recurs from the acquisition date; one without its own date
// is listed as none.
CHrbRecurringGenreEngine g_module(makeSpec(), HrbRowRecurringTerm(kRows, IDC_ACQUISITIONDAY, true));

} // namespace
