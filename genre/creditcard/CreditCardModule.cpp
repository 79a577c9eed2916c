// The credit-card genre ("カード$/クレジットカード"): the household's cards with
// their holder, brand, company, limits, points, number and the contact for
// an emergency. Cards have no dated items.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/GenreEngine.h"

#include <QComboBox>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_NAME = 28007,
    IDC_DIVISION = 28008,
    IDC_COMPANYNAME = 26047,
    IDC_USECARD = 26004,
    IDC_PAYLIMIT = 26010,
    IDC_RIBO = 26016,
    IDC_PAYMENTWAY = 28010,
    IDC_POINT = 26037,
    IDC_CARDNO = 26040,
    IDC_URGENT = 26022,
    IDC_INSURANCE = 26026,
    IDC_CASSING = 26030,
    IDC_MEMO = 28009,
    IDC_COMPANY = 26046,
};

// The card company's contact.
constexpr HrbContactIds kContact {26042, 26041, 26048, 26045, 26043, 26049, 26006, 26018};
constexpr HrbAddressGroup kContactGroup {0, "連絡先", 10, 0, kContact};

// clang-format off
const st_Layout_Infomation kLayout[] = {
    HRB_TWO_FIELD_LINE(28011, IDC_NAME, 28014, IDC_DIVISION),
    HRB_FIELD_LINE(28013, IDC_COMPANYNAME, 80),
    HRB_FIELD_LINE(26002, IDC_USECARD, 80),
    HRB_TWO_FIELD_LINE(26008, IDC_PAYLIMIT, 26014, IDC_RIBO),
    HRB_TWO_FIELD_LINE(26012, IDC_PAYMENTWAY, 26035, IDC_POINT),
    HRB_FIELD_LINE(26039, IDC_CARDNO, 80),
    HRB_CONTACT_LINES(140, kContact),
    HRB_FIELD_LINE(26020, IDC_URGENT, 80),
    HRB_TWO_FIELD_LINE(26024, IDC_INSURANCE, 26028, IDC_CASSING),
    LINE, GROUP, {28015, 140, 1, F}, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The points edit when it loses the focus: a whole number without grouping
// or leading zeros. Decimals are dropped, never joined to the whole part
// ("12.5" is 12 points, not 125); a text that is not a number stays as typed
// for the check to refuse.
QString pointsRule(const QString &text)
{
    if (text == QLatin1String("0"))
        return text;
    QString copy;
    bool significant = false;
    for (const QChar c : text) {
        if (c == u'.')
            break;
        if (c == u',')
            continue;
        if (c >= u'1' && c <= u'9')
            significant = true;
        if (c == u'0' && !significant)
            continue;
        copy.append(c);
    }
    // Everything after a "." that is not a digit still keeps the text.
    const int point = int(text.indexOf(u'.'));
    if (point >= 0) {
        for (const QChar c : QStringView(text).mid(point + 1)) {
            if (!c.isDigit() && c != u',')
                return text;
        }
    }
    if (!text.isEmpty() && copy.isEmpty())
        copy = QStringLiteral("0");
    for (const QChar c : std::as_const(copy)) {
        if (c < u'0' || c > u'9')
            return text;
    }
    return copy;
}

using Row = HrbCardRow;
using hrb::banking::PlusAmount;
// Amounts go with their grouping: the data file reads "500,000".
const Row kRows[] = {
    Row::Person(28011, "契約者", IDC_NAME, 1).Field("Name"),
    Row::Combo(28014, "種別", IDC_DIVISION, 2,
        "|JCB|UC|VISA|DC|マスター|AMEX|ミリオン|ダイナース|日本信販(NICOS)|オリエント|JACCS")
        .Field("Division", 20)
        .Walk(CW_MAXLENGTH, 20),
    Row::Text(28013, "会社名", IDC_COMPANYNAME, 3).Field("CompanyName"),
    Row::Text(26002, "使用可能カード", IDC_USECARD, 4).Field("UseCard"),
    PlusAmount(26008, "支払限度額", IDC_PAYLIMIT, 5, 0, kHrbMoneyAsShown).Field("PayLimit"),
    PlusAmount(26014, "リボルビング額", IDC_RIBO, 6, 0, kHrbMoneyAsShown).Field("RiboMoney"),
    Row::Combo(26012, "支払方法", IDC_PAYMENTWAY, 7, "なし|一回払い|分割払い|リボルビング払い|ボーナス払い")
        .Field("PaymentWay"),
    Row::Figure(26035, "ポイント数", IDC_POINT, 8, pointsRule).Field("Point").Walk(0x00A9, 20, 0, 2147483647),
    Row::Text(26039, "カード番号", IDC_CARDNO, 9).Field("CardNo"),
    Row::ContactGroup(kContactGroup).Fields("TelNo", "PostNo", "Address"),
    Row::Text(26020, "緊急対応方法", IDC_URGENT, 13).Field("UrgentWay"),
    Row::Text(26024, "保険", IDC_INSURANCE, 14).Field("Insurance"),
    PlusAmount(26028, "キャッシング限度額", IDC_CASSING, 15, 0, kHrbMoneyAsShown).Field("CassingLimit"),
    Row::Memo(28015, "備考", IDC_MEMO, 16).Field("Memo"),
};

class CHrbCreditCardModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbCreditCardModFormView()
        : CHrbBankingCard(101)
    {
        AddCardRows(kRows);
        m_division = RowControl<QComboBox>(IDC_DIVISION);
        m_paymentWay = RowControl<QComboBox>(IDC_PAYMENTWAY);
        AddHiddenCompanyList(IDC_COMPANY, IDC_COMPANYNAME, "CreditCard");
        FinishCard(kLayout);
    }

protected:
    // The contact's searches name the card company and look up nothing
    // without a number or address.
    QWidget *AddCardRow(const HrbCardRow &row) override
    {
        if (row.kind != HrbCardRow::Kind::ContactGroup)
            return CHrbBankingCard::AddCardRow(row);
        const Contact contact = AddContact(row.group->contact, row.group->firstField, SearchButton::Push);
        QWidget *companyName = RowControl<QLineEdit>(IDC_COMPANYNAME);
        QObject::connect(contact.telSearch, &QAbstractButton::clicked, this, [=, this] {
            if (!contact.tel->text().isEmpty())
                SearchTelephone(contact.tel, contact.address, companyName, contact.telSearch);
            contact.telSearch->setFocus();
        });
        QObject::connect(contact.postSearch, &QAbstractButton::clicked, this, [=, this] {
            if (!contact.post->text().isEmpty() || !contact.address->text().isEmpty())
                SearchPostalCode(contact.post, contact.address, contact.postSearch);
            contact.postSearch->setFocus();
        });
        return nullptr;
    }

public:
    void ClearCard() override
    {
        CHrbGenreCard::ClearCard();
        SetComboText(m_division, m_division->itemText(0));
        SetComboText(m_paymentWay, m_paymentWay->itemText(0));
    }

private:
    QComboBox *m_division = nullptr;
    QComboBox *m_paymentWay = nullptr;
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec = HrbGenreSpecFor(
        "カード$/クレジットカード", "CreditCard", "クレジットカードモジュール", 26036, 26059);
    // Cards have no date: a chronology has nothing to select.
    spec.chronologySql = "";
    spec.tables.mainTable = "CREDITCARD";
    static HrbRowTables tables;
    HrbSetRowTables(spec, tables, kRows);
    // The control codes as this genre has always stored them.
    spec.tables.ctrlCodes = HrbCtrlCodes("2|2|4|4|4|4|2|4|4|4|4|4|4|4|4|5");
    spec.listGridId = 28016;
    spec.rowNumberAlignment = 6;
    // The points on the right as stored.
    for (HrbListColumn &column : spec.listColumns) {
        if (column.field == 8)
            column = {HrbListKind::Text, 8, 0, 6};
    }
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbCreditCardModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace
