// The life insurance genre ("保険$/生命保険"): one card per policy, with the
// insurer and its contact, the policy, its holder and beneficiary, the
// monthly premium, the end of cover and the end of payments.

#include "datectrl/HrbCalNormNotify.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/datetime/DateTime.h"
#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_COMPANY = 29000,
    IDC_COMPANYLIST = 30025,
    IDC_PERSON = 29001,
    IDC_TELNO = 29025,
    IDC_TELSEARCH = 30029,
    IDC_POSTNO = 29014,
    IDC_POSTSEARCH = 30027,
    IDC_ADDRESS = 29002,
    IDC_CONTENTS = 29003,
    IDC_INSURANCENAME = 29004,
    IDC_BONDNUMBER = 29005,
    IDC_CONTRACTOR = 29006,
    IDC_RECIPIENT = 29007,
    IDC_PAYMENT = 29008,
    IDC_PAYMENTDAY = 30030,
    IDC_SECURITYDAY = 30031,
    IDC_MEMO = 29011,
    IDC_LIST = 30034,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"InsuranceCompany", HRB_TEXT, 50, 0},
    {"Person", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"Contents", HRB_TEXT, 50, 0},
    {"InsuranceName", HRB_TEXT, 50, 0},
    {"BondNumber", HRB_TEXT, 50, 0},
    {"Contractor", HRB_TEXT, 50, 0},
    {"Recipient", HRB_TEXT, 50, 0},
    {"Payment", HRB_CURRENCY, 0, 0},
    {"PDayDivision", HRB_BOOLEAN, 0, 0},
    {"PaymentDay", HRB_DATE, 0, 0},
    {"SettingNotify_Pday", HRB_BOOLEAN, 0, 0},
    {"SDayDivision", HRB_BOOLEAN, 0, 0},
    {"SecurityDay", HRB_DATE, 0, 0},
    {"SettingNotify_Dday", HRB_BOOLEAN, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_COMPANY, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_COMPANYLIST, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_PERSON, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_TELNO, 0x0085, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_TELSEARCH, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_POSTNO, 0x0085, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_POSTSEARCH, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_ADDRESS, 0x0004, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_CONTENTS, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_INSURANCENAME, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_BONDNUMBER, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_CONTRACTOR, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_RECIPIENT, 0x0004, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_PAYMENT, 0x00A9, 15, 0, 0, 922337203685477.0, 0, 0, 0, 0, 0, 0},
    HRB_DATE_WALK(IDC_PAYMENTDAY, 1),
    {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_PAYMENTDAY, 0},
    HRB_DATE_WALK(IDC_SECURITYDAY, 2),
    {32704, 0x0011, 0, 0, 0, 0, 0, 0, 0, 0, IDC_SECURITYDAY, 0},
    {IDC_MEMO, 0x0004, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr st_Layout_Infomation SPACER = {0, 250, 1, 0x201};

const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {29012, 140, 1, 0x103}, {IDC_COMPANY, 280, 1, 0x101}, {IDC_COMPANYLIST, 100, 1, 0x103}, END_GROUP,
          END_LINE,
    LINE, GROUP, {29013, 140, 1, 0x103}, {IDC_PERSON, 80, 1, 0x101}, END_GROUP, GROUP, SPACER, END_GROUP, END_LINE,
    LINE, GROUP, {30028, 140, 1, 0x103}, {IDC_TELNO, 80, 1, 0x101}, END_GROUP,
          GROUP, {IDC_TELSEARCH, 20, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE,
    LINE, GROUP, {30026, 140, 1, 0x103}, {IDC_POSTNO, 80, 1, 0x101}, END_GROUP,
          GROUP, {IDC_POSTSEARCH, 20, 1, 0x103}, {0, 80, 1, 0x201}, END_GROUP, END_LINE,
    LINE, GROUP, {30010, 140, 1, 0x103}, {IDC_ADDRESS, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29015, 140, 1, 0x103}, {IDC_CONTENTS, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29016, 140, 1, 0x103}, {IDC_INSURANCENAME, 80, 1, 0x101}, END_GROUP,
          GROUP, {29017, 140, 1, 0x103}, {IDC_BONDNUMBER, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29018, 140, 1, 0x103}, {IDC_CONTRACTOR, 80, 1, 0x101}, END_GROUP,
          GROUP, {29019, 140, 1, 0x103}, {IDC_RECIPIENT, 80, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29020, 140, 1, 0x103}, {IDC_PAYMENT, 80, 1, 0x101}, {29024, 20, 1, 0x103}, END_GROUP,
          GROUP, SPACER, END_GROUP, END_LINE,
    LINE, GROUP, {29021, 140, 1, 0x103}, {IDC_PAYMENTDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29022, 140, 1, 0x103}, {IDC_SECURITYDAY, 280, 1, 0x101}, END_GROUP, END_LINE,
    LINE, GROUP, {29023, 140, 1, 0x103}, {IDC_MEMO, 80, 5, 0x100}, END_GROUP, END_LINE,
    {0, 0, 0, 0xFFFF},
};
// clang-format on

QString dayText(int year, int month, int day)
{
    return QString::asprintf("%04d/%02d/%02d", year, month, day);
}

QString moneyText(const QString &stored)
{
    return stored.isEmpty() ? stored : HrbInsertComma(stored);
}

class CHrbLifeModFormView final : public CHrbGenreCard
{
public:
    CHrbLifeModFormView()
        : CHrbGenreCard(29000)
    {
        AddStatic(29012, QStringLiteral("保険会社名"));
        m_company = AddEdit(IDC_COMPANY, false);
        auto *companyList = new QPushButton(QStringLiteral("選択"), widget());
        hrb::setControlId(companyList, IDC_COMPANYLIST);
        AddStatic(29013, QStringLiteral("担当者名"));
        m_person = AddEdit(IDC_PERSON, false);
        AddStatic(30028, QStringLiteral("電話番号"));
        m_tel = AddEdit(IDC_TELNO, false);
        QToolButton *telSearch = AddSearchButton(IDC_TELSEARCH, QStringLiteral("℡"));
        AddStatic(30026, QStringLiteral("郵便番号"));
        m_post = AddEdit(IDC_POSTNO, false);
        QToolButton *postSearch = AddSearchButton(IDC_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(30010, QStringLiteral("住所"));
        m_address = AddEdit(IDC_ADDRESS, false);
        AddStatic(29015, QStringLiteral("保険内容"));
        m_contents = AddEdit(IDC_CONTENTS, false);
        AddStatic(29016, QStringLiteral("保険名"));
        m_insuranceName = AddEdit(IDC_INSURANCENAME, false);
        AddStatic(29017, QStringLiteral("証書番号"));
        m_bond = AddEdit(IDC_BONDNUMBER, false);
        AddStatic(29018, QStringLiteral("契約者"));
        m_contractor = AddCombo(IDC_CONTRACTOR, {}, true);
        AddStatic(29019, QStringLiteral("受取人"));
        m_recipient = AddCombo(IDC_RECIPIENT, {}, true);
        AddStatic(29020, QStringLiteral("月支払額"));
        m_payment = AddEdit(IDC_PAYMENT, true);
        SetMoneyEdit(m_payment);
        AddStatic(29024, QStringLiteral("円"));
        AddStatic(29021, QStringLiteral("効力満了日"));
        m_paymentDay = AddDateControl<CHrbCalNormNotify>(IDC_PAYMENTDAY);
        AddStatic(29022, QStringLiteral("払込満了日"));
        m_securityDay = AddDateControl<CHrbCalNormNotify>(IDC_SECURITYDAY);
        AddStatic(29023, QStringLiteral("備考"));
        m_memo = AddMemo(IDC_MEMO);
        FinishCard(kLayout);

        QObject::connect(companyList, &QPushButton::clicked, this, [this, companyList] {
            CHrbCompListDlg dialog;
            dialog.SetGenreName(QStringLiteral("Life"));
            if (dialog.DoModal() == 1) {
                QString number, name;
                dialog.GetChoiceData(number, name);
                m_company->setText(name);
            }
            companyList->setFocus();
        });
        ConnectSearches(telSearch, postSearch, m_tel, m_post, m_address, m_company);
    }

    void ClearCard() override
    {
        for (QLineEdit *edit :
            {m_company, m_person, m_tel, m_post, m_address, m_contents, m_insuranceName, m_bond, m_payment})
            edit->clear();
        SetComboText(m_contractor, QString());
        SetComboText(m_recipient, QString());
        const QDate day = hrb::DateTime::currentTime().date();
        m_paymentDay->SetChoiceData(1, day.year(), day.month(), day.day(), 1);
        m_securityDay->SetChoiceData(1, day.year(), day.month(), day.day(), 1);
        m_memo->clear();
    }

    QString GetCardFieldText(int field) const override
    {
        switch (field) {
        case 1:
            return m_company->text();
        case 2:
            return m_person->text();
        case 3:
            return m_tel->text();
        case 4:
            return m_post->text();
        case 5:
            return m_address->text();
        case 6:
            return m_contents->text();
        case 7:
            return m_insuranceName->text();
        case 8:
            return m_bond->text();
        case 9:
            return m_contractor->currentText();
        case 10:
            return m_recipient->currentText();
        case 11:
            return m_payment->text();
        case 12:
        case 13:
        case 14:
            return DateFieldText(m_paymentDay, field - 12);
        case 15:
        case 16:
        case 17:
            return DateFieldText(m_securityDay, field - 15);
        case 18:
            return m_memo->toPlainText();
        default:
            return {};
        }
    }

    void SetCardFieldTexts(const QStringList &t, Source source) override
    {
        const bool select = source == Source::Select;
        QLineEdit *edits[]
            = {m_company, m_person, m_tel, m_post, m_address, m_contents, m_insuranceName, m_bond};
        for (int i = 0; i < 8; ++i)
            edits[i]->setText(t.value(i));
        m_payment->setText(moneyText(t.value(10)));
        SetDate(m_paymentDay, t.value(11), t.value(12), t.value(13), select);
        SetDate(m_securityDay, t.value(14), t.value(15), t.value(16), select);
        m_memo->setPlainText(t.value(17));
        SetComboText(m_contractor, t.value(8));
        SetComboText(m_recipient, t.value(9));
    }

private:
    static QString DateFieldText(CHrbCalNormNotify *control, int part)
    {
        int div = 1, year = 0, month = 0, day = 0, notify = 0;
        control->GetChoiceData(div, year, month, day, notify);
        if (part == 1)
            return dayText(year, month, day);
        return QString::number(part == 0 ? div : notify);
    }

    // A selected date that cannot be read shows today; a pasted one leaves
    // the control's date as it was.
    static void SetDate(CHrbCalNormNotify *control, const QString &division, const QString &text,
        const QString &notify, bool select)
    {
        QString dateText = text;
        hrb::DateTime date = HrbParseDateText(dateText);
        if (!date.isValid() && select)
            date = hrb::DateTime(hrb::DateTime::currentTime().date());
        int div = 1, year = 0, month = 0, day = 0, old = 0;
        control->GetChoiceData(div, year, month, day, old);
        if (date.isValid()) {
            year = date.year();
            month = date.month();
            day = date.day();
        }
        control->SetChoiceData(HrbAtoi(division) ? 1 : 0, year, month, day, HrbAtoi(notify) ? 1 : 0);
    }

    QLineEdit *m_company = nullptr;
    QLineEdit *m_person = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_post = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_contents = nullptr;
    QLineEdit *m_insuranceName = nullptr;
    QLineEdit *m_bond = nullptr;
    QComboBox *m_contractor = nullptr;
    QComboBox *m_recipient = nullptr;
    QLineEdit *m_payment = nullptr;
    CHrbCalNormNotify *m_paymentDay = nullptr;
    CHrbCalNormNotify *m_securityDay = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

QString comment(int dateNo, const QStringList &row, const hrb::DateTime &)
{
    switch (dateNo) {
    case 0:
        return QStringLiteral("効力満了日（%1）").arg(row.value(2));
    case 1:
        return QStringLiteral("払込満了日（%1）").arg(row.value(2));
    default:
        return {};
    }
}

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec;
    spec.name = "保険$/生命保険";
    spec.id = "Life";
    spec.description = "生命保険モジュール";
    spec.icon = 29002;
    spec.smallIcon = 29026;
    spec.catalogSql = "SELECT * FROM LIFE";
    // Reported to the print plug-in, which does not run it: the two dates as
    // the table names them.
    spec.chronologySql = "select * from life where PaymentDay between [FromDate] and [ToDate] or SecurityDay "
                         "between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql
        = "SELECT filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology FROM LIFE_PRINT_CTRL";
    spec.tables.mainTable = "LIFE";
    spec.tables.fields = kFields;
    for (const char *code :
        {"4", "4", "4", "4", "4", "4", "4", "4", "2", "2", "4", "6", "1", "6", "6", "1", "6", "5"})
        spec.tables.ctrlCodes.append(QString::fromLatin1(code));
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"保険会社", 1, 2}, {"担当者", 1, 3},
        {"電話番号", 1, 4}, {"郵便番号", 1, 5}, {"住所", 1, 6}, {"保険内容", 1, 7}, {"保険名", 1, 8},
        {"証書番号", 1, 9}, {"契約者", 1, 10}, {"受取人", 1, 11}, {"月支払額", 3, 12},
        {"効力満了日", 2, 14, 0, 13, 1}, {"効力満了日通知", 1, 15, 0, 0, 0, -1, -1},
        {"払込満了日", 2, 17, 0, 16, 1}, {"払込満了日通知", 1, 18, 0, 0, 0, -1, -1}, {"備考", 1, 19, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 0;
    for (int field = 1; field <= 10; ++field)
        spec.listColumns.append({HrbListKind::Text, field, 0, 0});
    // The premium grouped by thousands ("0" when none).
    spec.listColumns.append({HrbListKind::Formatted, 11, 0, 6, HrbInsertComma});
    spec.listColumns.append({HrbListKind::EraDate, 12, 13, 3});
    spec.listColumns.append({HrbListKind::Notify, 14, 0, 3});
    spec.listColumns.append({HrbListKind::EraDate, 15, 16, 3});
    spec.listColumns.append({HrbListKind::Notify, 17, 0, 3});
    spec.listColumns.append({HrbListKind::Text, 18, 0, 0});

    const QString join = QStringLiteral(" FROM LIFE_SORT INNER JOIN LIFE ON LIFE_SORT.SortIndex = LIFE.ID");
    const QString payment = QStringLiteral(
        "SELECT LIFE_SORT.DataID, Format(PaymentDay, \"yyyy/mm/dd\"), InsuranceName, SettingNotify_Pday");
    const QString security = QStringLiteral(
        "SELECT LIFE_SORT.DataID, Format(SecurityDay, \"yyyy/mm/dd\"), InsuranceName, SettingNotify_Dday");
    spec.calendarQueries = {
        payment + join + QStringLiteral(" where PaymentDay between [FromDate] and [ToDate]"),
        security + join + QStringLiteral(" where SecurityDay between [FromDate] and [ToDate]"),
        payment + join
            + QStringLiteral(
                " where (SettingNotify_Pday <> 0) and (PaymentDay between [FromDate] and [ToDate])"),
        security + join
            + QStringLiteral(
                " where (SettingNotify_Dday <> 0) and (SecurityDay between [FromDate] and [ToDate])"),
        QStringLiteral("SELECT LIFE_SORT.DataID, SettingNotify_Pday") + join
            + QStringLiteral(" where LIFE_SORT.DataID = %d"),
        QStringLiteral("SELECT LIFE_SORT.DataID, SettingNotify_Dday") + join
            + QStringLiteral(" where LIFE_SORT.DataID = %d"),
    };
    spec.calendarComment = comment;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbLifeModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbGenreEngine g_module(kSpec);

} // namespace
