// The credit-card genre ("カード$/クレジットカード"): the household's cards with
// their holder, brand, company, limits, points, number and the contact for
// an emergency. Cards have no dated items.

#include "genre/banking/BankingCard.h"
#include "genre/framework/engine/GenreEngine.h"

#include <QComboBox>

namespace {

using namespace hrb::layout::table;

enum : int {
    IDC_DIVISION = 28008,
    IDC_COMPANYNAME = 26047,
    IDC_PAYMENTWAY = 28010,
};

// The card company's contact.
constexpr HrbContactIds kContact {26042, 26041, 26048, 26045, 26043, 26049, 26006, 26018};
constexpr HrbAddressGroup kContactGroup {0, "連絡先", 10, 0, kContact};

// clang-format off
const st_Layout_Infomation kContactLines[] = {
    HRB_CONTACT_LINES(140, kContact),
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
    Row::Person(28011, "契約者", 28007, 1).Field("Name").Left(),
    Row::Combo(28014, "種別", IDC_DIVISION, 2,
        "|JCB|UC|VISA|DC|マスター|AMEX|ミリオン|ダイナース|日本信販(NICOS)|オリエント|JACCS")
        .Field("Division", 20)
        .Walk(CW_MAXLENGTH, 20)
        .Right(),
    Row::Text(28013, "会社名", IDC_COMPANYNAME, 3).Field("CompanyName").Line(80),
    Row::Text(26002, "使用可能カード", 26004, 4).Field("UseCard").Line(80),
    PlusAmount(26008, "支払限度額", 26010, 5, 0, kHrbMoneyAsShown).Field("PayLimit").Left(),
    PlusAmount(26014, "リボルビング額", 26016, 6, 0, kHrbMoneyAsShown).Field("RiboMoney").Right(),
    Row::Combo(26012, "支払方法", IDC_PAYMENTWAY, 7, "なし|一回払い|分割払い|リボルビング払い|ボーナス払い")
        .Field("PaymentWay")
        .Left(),
    Row::Figure(26035, "ポイント数", 26037, 8, pointsRule)
        .Field("Point")
        .Walk(0x00A9, 20, 0, 2147483647)
        .Right(),
    Row::Text(26039, "カード番号", 26040, 9).Field("CardNo").Line(80),
    Row::ContactGroup(kContactGroup).Fields("TelNo", "PostNo", "Address").OwnLines(kContactLines),
    Row::Text(26020, "緊急対応方法", 26022, 13).Field("UrgentWay").Line(80),
    Row::Text(26024, "保険", 26026, 14).Field("Insurance").Left(),
    PlusAmount(26028, "キャッシング限度額", 26030, 15, 0, kHrbMoneyAsShown).Field("CassingLimit").Right(),
    Row::Memo(28015, "備考", 28009, 16).Field("Memo"),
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
        AddHiddenCompanyList(26046, IDC_COMPANYNAME, "CreditCard");
        FinishPlacedCard(kRows);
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
    // Cards have no date: a chronology has nothing to select.
    HrbGenreSpec spec = HrbGenreSpecFor("カード$/クレジットカード", "CreditCard",
        "クレジットカードモジュール", 26036, 26059, "CREDITCARD", "");
    static HrbRowTables tables;
    // The lists have the code of a names list, as this genre has always
    // stored them; the list shows the points on the right as stored.
    HrbSetRowTables(
        spec, tables, kRows, {.codes = {{2, "2"}, {7, "2"}}, .list = {{HrbListKind::Text, 8, 0, 6}}});
    spec.listGridId = 28016;
    spec.rowNumberAlignment = 6;
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbCreditCardModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace
