// The family genre ("家族$/家族"): one card per member of the household,
// whose names every other genre offers in its person lists.

#include "datectrl/HrbCalBirth.h"
#include "datectrl/HrbCalNormNotify.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/ContactCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/framework/rows/RowLayout.h"
#include "genre/framework/rows/RowTables.h"
#include "genre/framework/tables/VersionManageRecordSet.h"
#include "host/CalendarDataInfo.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <optional>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 24002,
    IDC_READING = 24003,
    IDC_BLOOD = 24012,
    IDC_BIRTHDAY = 30036,
    IDC_AGE = 24011,
    IDC_CONSTELLATION = 24013,
    IDC_ZODIAC = 24017,
    IDC_PASSPORTNO = 24016,
    IDC_PASSPORTLIMIT = 30034,
    IDC_LICENSE = 24025,
    IDC_LICENSELIMIT = 30035,
};

// A record's date; one that cannot be read is none, or today for a selected
// record.
hrb::DateTime readDate(QString text, bool select)
{
    hrb::DateTime date = HrbParseDateText(text);
    if (select)
        CHrbGenreModuleDates::DefaultToToday(date);
    return date;
}

// The age as a whole number ("0" for none).
QString ageText(const QString &stored)
{
    return QString::number(HrbAtoi(stored));
}

// The zodiac animal of a year: entry 1 ("子") for 1996, 2008, ...
int zodiacEntry(int year)
{
    int e = year % 12 - 3;
    if (e <= 0)
        e += 12;
    return e;
}

// Full-width hiragana of a reading: katakana (also half-width) become
// hiragana; anything else stays.
QString toHiragana(const QString &reading)
{
    QString text = reading;
    bool halfWidth = false;
    for (QChar ch : std::as_const(text))
        halfWidth = halfWidth || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F);
    if (halfWidth)
        text = text.normalized(QString::NormalizationForm_KC);
    for (QChar &ch : text) {
        if (ch.unicode() >= 0x30A1 && ch.unicode() <= 0x30F6)
            ch = QChar(ch.unicode() - 0x60);
    }
    return text;
}

bool isKana(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!((c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF61 && c <= 0xFF9F)))
            return false;
    }
    return true;
}

// The age as typed: a whole number ("0" stays as typed).
QString ageRule(const QString &text)
{
    return text == QLatin1String("0") ? text : QString::number(HrbAtoi(HrbDeleteComma(text)));
}

constexpr HrbContactIds kContact = HrbCardContact(29025, 29014);
// The contact's lines, its searches' buttons narrower than its edits.
// clang-format off
const st_Layout_Infomation kContactLines[] = {
    HRB_CONTACT_LAYOUT(kContact, 20, 80),
    {0, 0, 0, LI_END},
};
// clang-format on

using Row = HrbCardRow;
// A selected birthday that cannot be read shows today; a pasted one leaves
// the control's date as it was. The passport's and the licence's dates are
// the card's own.
const Row kRows[] = {
    Row::Text(24032, "氏名", IDC_NAME, 1).Field("Name").Left(),
    Row::Text(24033, "氏名読み", IDC_READING, 2).Field("NameReading").Right(),
    Row::Combo(24034, "続柄", 24009, 3,
        "祖父|祖母|父|母|養父|養母|夫|妻|叔父|叔母|伯父|伯母|本人|長男|次男|三男|長女|次女|三女|養子|孫|曾孫")
        .Field("FamilyRelationship", 10)
        .Walk(0x0004, 10)
        .Left(),
    Row::List(24037, "血液型", IDC_BLOOD, 4, "不明|A|B|O|AB").Field("Bloood", 4).Walk(0x0004, 4).Right(),
    Row::NotifyDate(24035, "誕生日", IDC_BIRTHDAY, 6, 5, 7)
        .Fields("Birthday", "BirthDayDivision", "BirthSettingNotify")
        .Reads({HrbDateRule::Unreadable::PastedKeepsDate, true})
        .Line(280),
    Row::Figure(24036, "年齢", IDC_AGE, 8, ageRule)
        .Field("Age")
        .As(HRB_INTEGER)
        .Format({nullptr, ageText, ageText})
        .Walk(0x00C9, 0, 0, 9999)
        .Half(),
    Row::List(24038, "星座", IDC_CONSTELLATION, 9,
        "なし|牡羊座|牡牛座|双子座|蟹座|獅子座|乙女座|天秤座|蠍座|射手座|山羊座|水瓶座|魚座")
        .Field("Constellation", 8)
        .Walk(0x0004, 8)
        .Left(),
    Row::List(24059, "干支", IDC_ZODIAC, 10, "なし|子|丑|寅|卯|辰|巳|午|未|申|酉|戌|亥")
        .Field("TwelveZodiac", 4)
        .Walk(0x0004, 4)
        .Right(),
    Row::Contact(kContact, 11, IDC_NAME).Fields("TelNo", "PostNo", "Address").OwnLines(kContactLines),
    Row::Text(24039, "携帯番号", 24014, 14).Field("PocketNumber", 20).Walk(0x0085, 20).Left(),
    Row::Text(24040, "E-Mail", 24015, 15).Field("Email").Walk(0x0005, 50).Right(),
    Row::Text(24041, "パスポート番号", IDC_PASSPORTNO, 16).Field("PassportNo", 20).Walk(0x0005, 20).Half(),
    Row::NotifyDate(24042, "パスポート期限", IDC_PASSPORTLIMIT, 18, 17, 19)
        .Fields("PassportLimit", "PassDaydivision", "PassSettingNotify")
        .Line(280),
    Row::Text(24050, "運転免許証番号", IDC_LICENSE, 20).Field("DriverLicense", 20).Walk(0x0005, 20).Half(),
    Row::YearNotifyDate(24051, "運転免許証期限", IDC_LICENSELIMIT, 22, 21, 23)
        .Fields("DriverYear", "DriverDayDivision", "DriverSettingNotify")
        .Line(280),
    Row::Text(24060, "健康保険名称", 24026, 24).Field("FamilyInsuranceName").Left(),
    Row::Text(24053, "健康保険番号", 24018, 25).Field("FamilyInsuranceNo").Right(),
    Row::Memo(24052, "備考", 24001, 26).Field("Memo").Line(80),
};

class CHrbFamilyModFormView final : public CHrbRowCard
{
public:
    CHrbFamilyModFormView()
        : CHrbRowCard(3001)
    {
        for (const Row &row : kRows) {
            if (row.control != IDC_PASSPORTLIMIT) {
                AddRow(row);
                continue;
            }
            AddStatic(row.label, QString::fromUtf8(row.caption));
            m_passport = AddDateControl<CHrbCalNormNotify>(row.control);
        }
        FinishCard(HrbRowLayout(kRows).data());
        m_name = Find<QLineEdit>(IDC_NAME);
        m_reading = Find<QLineEdit>(IDC_READING);
        m_blood = Find<QComboBox>(IDC_BLOOD);
        m_birthday = Find<CHrbCalNormNotify>(IDC_BIRTHDAY);
        m_age = Find<QLineEdit>(IDC_AGE);
        m_constellation = Find<QComboBox>(IDC_CONSTELLATION);
        m_zodiac = Find<QComboBox>(IDC_ZODIAC);
        m_passportNo = Find<QLineEdit>(IDC_PASSPORTNO);
        m_licenseNo = Find<QLineEdit>(IDC_LICENSE);
        m_license = Find<CHrbCalBirthNotify>(IDC_LICENSELIMIT);

        // Age, star sign and zodiac follow each key released in the
        // birthday's year, month and day boxes.
        for (int part : {32701, 32702, 32703}) {
            if (QWidget *box = hrb::controlById(m_birthday, part)) {
                box->installEventFilter(this);
                m_birthdayBoxes.append(box);
            }
        }
        m_name->installEventFilter(this);
        m_age->installEventFilter(this);
        QObject::connect(m_name, &QLineEdit::textChanged, m_reading, [this](const QString &text) {
            if (text.isEmpty())
                m_reading->clear();
        });
        QObject::connect(m_passportNo, &QLineEdit::textChanged, m_passport,
            [this](const QString &text) { m_passport->UseControl(!text.isEmpty()); });
        QObject::connect(m_licenseNo, &QLineEdit::textChanged, m_license,
            [this](const QString &text) { m_license->UseControl(!text.isEmpty()); });
    }

    // The passport and the licence dates are the card's own: each is used
    // only with its number, and the passport notifies only with one.
    void ClearCard() override
    {
        CHrbRowCard::ClearCard();
        m_passportNoDate.reset();
        SetComboText(m_blood, QStringLiteral("不明"));
        SetComboText(m_constellation, QStringLiteral("なし"));
        SetComboText(m_zodiac, QStringLiteral("なし"));
        const QDate day = hrb::Clock::today();
        m_passport->SetChoiceData(1, day.year(), day.month(), day.day(), 0);
        m_license->SetChoiceData(1, day.year(), 0);
        m_license->UseControl(false);
        m_passport->UseControl(false);
    }

    QString GetCardFieldText(int field) const override
    {
        switch (field) {
        case 17:
            // A passport date shown as none keeps the record's display choice.
            if (m_passportNoDate && DateFieldText(m_passport, 1).isEmpty())
                return QString::number(*m_passportNoDate);
            return DateFieldText(m_passport, 0);
        case 18:
        case 19:
            return DateFieldText(m_passport, field - 17);
        case 21:
        case 23: {
            int div = 1, year = 0, notify = 0;
            m_license->GetChoiceData(div, year, notify);
            return QString::number(field == 21 ? div : notify);
        }
        case 22:
            return LicenseDate();
        default:
            return CHrbGenreCard::GetCardFieldText(field);
        }
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        CHrbGenreCard::SetCardFieldTexts(t, source);
        const bool select = source == Source::Select;
        m_passportNoDate.reset();
        if (SetDate(m_passport, t.value(16), t.value(17), t.value(18), !t.value(15).isEmpty(), select))
            m_passportNoDate = HrbAtoi(t.value(16)) ? 1 : 0;
        const hrb::DateTime licence = readDate(t.value(21), select);
        if (licence.isValid())
            m_license->SetChoiceData(HrbAtoi(t.value(20)) ? 1 : 0, licence.year(),
                !t.value(19).isEmpty() && HrbAtoi(t.value(22)) ? 1 : 0);
        m_passport->UseControl(!m_passportNo->text().isEmpty());
        m_license->UseControl(!m_licenseNo->text().isEmpty());
    }

    QWidget *DateControlOf(int field) const override
    {
        if (field == 18)
            return m_passport;
        if (field == 22)
            return m_license;
        return CHrbGenreCard::DateControlOf(field);
    }

    // The birthday as it stands: age, star sign and zodiac animal follow it.
    void RecomputeFromBirthday()
    {
        int div = 1, year = 0, month = 0, day = 0, notify = 0;
        m_birthday->GetChoiceData(div, year, month, day, notify);
        const QDate birth(year, month, day);
        if (!birth.isValid()) {
            SetComboText(m_zodiac, QStringLiteral("なし"));
            return;
        }
        const hrb::DateTime date(birth);
        m_age->setText(QString::number(HrbGetAge(date)));
        SetComboText(m_constellation, HrbGetConstellation(date));
        SetComboText(m_zodiac, m_zodiac->itemText(zodiacEntry(year)));
    }

    // The input method's result: its reading, taken from the kana typed
    // before the conversion, goes after the reading so far.
    void AppendReading(const QString &reading)
    {
        if (reading.isEmpty())
            return;
        const QString joined = m_reading->text() + toHiragana(reading);
        m_reading->setText(hrb::cutToSjisBytes(joined, 50));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && m_birthdayBoxes.contains(watched)) {
            RecomputeFromBirthday();
        } else if (watched == m_age && event->type() == QEvent::FocusIn && !KeptAsTyped(m_age)) {
            const QString plain = HrbDeleteComma(m_age->text());
            if (plain != m_age->text())
                m_age->setText(plain);
        } else if (watched == m_name && event->type() == QEvent::InputMethod) {
            const auto *ime = static_cast<QInputMethodEvent *>(event);
            if (!ime->commitString().isEmpty()) {
                AppendReading(isKana(m_preedit)
                        ? m_preedit
                        : (isKana(ime->commitString()) ? ime->commitString() : QString()));
                m_preedit.clear();
            }
            if (isKana(ime->preeditString()))
                m_preedit = ime->preeditString();
            else if (ime->preeditString().isEmpty() && ime->commitString().isEmpty())
                m_preedit.clear();
        }
        return CHrbGenreCard::eventFilter(watched, event);
    }

private:
    template<typename T> T *Find(int id) const { return qobject_cast<T *>(hrb::controlById(widget(), id)); }

    static QString DateFieldText(CHrbCalNormNotify *control, int part)
    {
        int div = 1, year = 0, month = 0, day = 0, notify = 0;
        control->GetChoiceData(div, year, month, day, notify);
        if (part == 1)
            return year <= 0 && month == 0 && day == 0 ? QString() : HrbDayText(year, month, day);
        return QString::number(part == 0 ? div : notify);
    }

    // The licence expires in the year on the card on the holder's birthday
    // (28 February for one born on the 29th).
    QString LicenseDate() const
    {
        int div = 1, year = 0, notify = 0;
        m_license->GetChoiceData(div, year, notify);
        int bdiv = 1, byear = 0, month = 0, day = 0, bnotify = 0;
        m_birthday->GetChoiceData(bdiv, byear, month, day, bnotify);
        if (month == 2 && day == 29)
            day = 28;
        return HrbDayText(year, month, day);
    }

    // A selected date that cannot be read shows none (true); a pasted one
    // leaves the control's date as it was.
    static bool SetDate(CHrbCalNormNotify *control, const QString &division, const QString &text,
        const QString &notify, bool mayNotify, bool select)
    {
        const hrb::DateTime date = readDate(text, false);
        const int flag = mayNotify && HrbAtoi(notify) ? 1 : 0;
        if (date.isValid()) {
            control->SetChoiceData(HrbAtoi(division) ? 1 : 0, date.year(), date.month(), date.day(), flag);
        } else if (select) {
            // A record without the date shows none, as it is written unless
            // the user puts one in.
            control->SetChoiceData(HrbAtoi(division) ? 1 : 0, 0, 0, 0, flag);
            return true;
        } else {
            int div = 1, year = 0, month = 0, day = 0, old = 0;
            control->GetChoiceData(div, year, month, day, old);
            control->SetChoiceData(HrbAtoi(division) ? 1 : 0, year, month, day, flag);
        }
        return false;
    }

    QLineEdit *m_name = nullptr;
    QLineEdit *m_reading = nullptr;
    QComboBox *m_blood = nullptr;
    CHrbCalNormNotify *m_birthday = nullptr;
    QLineEdit *m_age = nullptr;
    QComboBox *m_constellation = nullptr;
    QComboBox *m_zodiac = nullptr;
    QLineEdit *m_passportNo = nullptr;
    CHrbCalNormNotify *m_passport = nullptr;
    std::optional<int> m_passportNoDate; // its display choice while it shows none
    QLineEdit *m_licenseNo = nullptr;
    CHrbCalBirthNotify *m_license = nullptr;
    QList<QObject *> m_birthdayBoxes;
    QString m_preedit;
};

constexpr const char *kDateNames[] = {"誕生日", "パスポート更新", "運転免許更新"};

// The family's engine: the PASSWORD table is made with the genre's tables,
// the list leaves the expiry cells of a member without passport or licence
// empty, and a birthday recurs every year from the birth date on.
class CHrbFamilyModule final : public CHrbGenreEngine
{
public:
    using CHrbGenreEngine::CHrbGenreEngine;

    int SafeDB(char *dataFile, char *password) override
    {
        CHrbGenreEngine::SafeDB(dataFile, password);
        CHrbVersionManageRecordSet set(nullptr, nullptr);
        if (!set.OpenDB(dataFile, password))
            return HRBGM_OK;
        set.CreatePasswordTable();
        set.CloseDB();
        return HRBGM_OK;
    }

    // A member without a passport or licence number has no expiry: its
    // date and notify cells stay empty.
    void FillListRow(CHrbListGrid *grid, int r, const QStringList &row) override
    {
        if (row.isEmpty() || grid->cols() <= 20)
            return;
        // The passport's and the licence's number field, and the list column
        // of its date (its notify's behind).
        for (const auto &[number, column] : {std::pair(16, 16), std::pair(20, 19)}) {
            if (!row.value(number).isEmpty())
                continue;
            grid->setTextMatrix(r, column, QString());
            grid->setTextMatrix(r, column + 1, QString());
        }
    }

    // The birthdays recur from the birth date itself: their query is read
    // whole.
    QString CalendarQuery(
        const QString &text, bool period, const hrb::DateTime &from, const hrb::DateTime &to) const override
    {
        return period ? CHrbGenreEngine::CalendarQuery(text, period, from, to) : text;
    }

    // A date the record does not hold (or that cannot be read) gives no
    // item: a member without a birthday has no birthdays.
    void AddCalendarItems(CalendarItemList *items, int dateNo, int k, const QStringList &row, bool period,
        const hrb::DateTime &from, const hrb::DateTime &to) const override
    {
        if (row.size() < 3)
            return;
        QString baseText = row[1];
        const hrb::DateTime base = HrbParseDateText(baseText);
        if (!base.isValid())
            return;
        const int dataId = HrbAtoi(row[0]);
        if (period) {
            items->append(new CCalendarDataInfo(-1, dataId, k, dateNo, QIcon(), QIcon(),
                MakeRowComment(dateNo, row), GetDateFromText(row[1])));
            return;
        }
        QList<hrb::DateTime> dates;
        GetCorrespondedDates(base, HrbAtoi(row.value(row.size() - 2)), from, to, dates);
        for (const hrb::DateTime &d : std::as_const(dates))
            items->append(new CCalendarDataInfo(
                -1, dataId, k, dateNo, QIcon(), QIcon(), MakeCalendarComment(dateNo, row, d), d));
    }
};

// The dates print as their text. The list shows the age as a whole number
// on the right; the expiry columns are emptied by the family's engine.
const HrbRowOverrides kOwnTables {
    .print = {{"誕生日", 1, 7, 0, 6}, {"パスポート期限", 1, 19, 0, 18}, {"運転免許証期限", 1, 23, 0, 22}},
    .list = {{HrbListKind::Formatted, 8, 0, 6, ageText}},
};

HrbGenreSpec makeSpec()
{
    // Reported to the print plug-in, which runs neither: the expiry fields
    // named as the table has them.
    HrbGenreSpec spec = HrbGenreSpecFor("家族$/家族", "Family", "家族モジュール", 24000, 24010, "FAMILY",
        "select * from family where(family.passportlimit) between [FromDate] and [ToDate] or "
        "(family.driveryear) between [FromDate] and [ToDate]");
    spec.chronologyPrintControlSql
        = "select filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology from family_print_ctrl";
    spec.listGridId = 30037;
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows, kOwnTables);
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("4|4|2|3|6|1|6|4|3|3|4|4|4|4|4|4|6|1|6|4|6|1|6|4|4|5");

    const QString birthday = HrbSortedSelect("FAMILY",
        "Format(BirthDay, \"yyyy/mm/dd\"), Name, Format(BirthDay, \"yyyy/mm/dd\") AS BirthDayInterval, 12 AS "
        "IntervalDay, BirthSettingNotify");
    const QString passport
        = HrbSortedSelect("FAMILY", "Format(PassportLimit, \"yyyy/mm/dd\"), Name, PassSettingNotify");
    const QString licence
        = HrbSortedSelect("FAMILY", "Format(DriverYear, \"yyyy/mm/dd\"), Name, DriverSettingNotify");
    spec.calendarQueries = {
        birthday,
        passport
            + QStringLiteral(
                " where ((PassportNo <>'') AND (PassportLimit between [FromDate] and [ToDate]))"),
        licence
            + QStringLiteral(
                " where ((DriverLicense <> '') AND (DriverYear between [FromDate] and [ToDate]))"),
        birthday + QStringLiteral(" WHERE BirthSettingNotify <> 0"),
        passport
            + QStringLiteral(
                " where ((PassportNo <>'') AND (PassSettingNotify <> 0) and (PassportLimit between "
                "[FromDate] and [ToDate]))"),
        licence
            + QStringLiteral(
                " where ((DriverLicense <> '') AND (DriverSettingNotify <> 0) and (DriverYear between "
                "[FromDate] and [ToDate]))"),
        HrbNotifyFlagQuery("FAMILY", "BirthSettingNotify", "WHERE"),
        HrbNotifyFlagQuery("FAMILY", "PassSettingNotify"),
        HrbNotifyFlagQuery("FAMILY", "DriverSettingNotify"),
    };
    spec.calendarComment = HrbDateComment<kDateNames>;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbFamilyModFormView; };
    return spec;
}

CHrbFamilyModule g_module(makeSpec());

} // namespace
