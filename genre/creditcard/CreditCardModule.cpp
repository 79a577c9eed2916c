// The credit-card genre ("カード$/クレジットカード"): the household's cards with
// their holder, brand, company, limits, points, number and the contact for
// an emergency. Cards have no dated items.

#include "genre/banking/BankingCard.h"
#include "genre/banking/BankingList.h"
#include "genre/framework/engine/CompanyList.h"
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
    IDC_LIST = 28016,
};

// The card company's contact.
constexpr HrbContactIds kContact {26042, 26041, 26048, 26045, 26043, 26049, 26006, 26018};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"Division", HRB_TEXT, 20, 0},
    {"CompanyName", HRB_TEXT, 50, 0},
    {"UseCard", HRB_TEXT, 50, 0},
    {"PayLimit", HRB_CURRENCY, 0, 0},
    {"RiboMoney", HRB_CURRENCY, 0, 0},
    {"PaymentWay", HRB_TEXT, 50, 0},
    {"Point", HRB_LONG, 0, 0},
    {"CardNo", HRB_TEXT, 50, 0},
    {"TelNo", HRB_TEXT, 20, 0},
    {"PostNo", HRB_TEXT, 10, 0},
    {"Address", HRB_TEXT, 100, 0},
    {"UrgentWay", HRB_TEXT, 50, 0},
    {"Insurance", HRB_TEXT, 50, 0},
    {"CassingLimit", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_DIVISION, CW_MAXLENGTH, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_COMPANYNAME, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_USECARD, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_PLUS_MONEY_WALK(IDC_PAYLIMIT),
    HRB_PLUS_MONEY_WALK(IDC_RIBO),
    {IDC_PAYMENTWAY, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_POINT, 0x00A9, 20, 0, 0, 2147483647, 0, 0, 0, 0, 0, 0},
    {IDC_CARDNO, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_CONTACT_WALK(kContact),
    {IDC_URGENT, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {IDC_INSURANCE, CW_MAXLENGTH, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    HRB_PLUS_MONEY_WALK(IDC_CASSING),
    {IDC_MEMO, CW_MAXLENGTH, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const st_Layout_Infomation kLayout[] = {
    LINE,
      GROUP, {28011, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE,
      GROUP, {28014, 140, 1, F}, {IDC_DIVISION, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(28013, IDC_COMPANYNAME, 80),
    HRB_FIELD_LINE(26002, IDC_USECARD, 80),
    LINE,
      GROUP, {26008, 140, 1, F}, {IDC_PAYLIMIT, 80, 1, H}, CLOSE,
      GROUP, {26014, 140, 1, F}, {IDC_RIBO, 80, 1, H}, CLOSE,
    CLOSE,
    LINE,
      GROUP, {26012, 140, 1, F}, {IDC_PAYMENTWAY, 80, 1, H}, CLOSE,
      GROUP, {26035, 140, 1, F}, {IDC_POINT, 80, 1, H}, CLOSE,
    CLOSE,
    HRB_FIELD_LINE(26039, IDC_CARDNO, 80),
    HRB_CONTACT_LINES(140, kContact),
    HRB_FIELD_LINE(26020, IDC_URGENT, 80),
    LINE,
      GROUP, {26024, 140, 1, F}, {IDC_INSURANCE, 80, 1, H}, CLOSE,
      GROUP, {26028, 140, 1, F}, {IDC_CASSING, 80, 1, H}, CLOSE,
    CLOSE,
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

class CHrbCreditCardModFormView final : public hrb::banking::CHrbBankingCard
{
public:
    CHrbCreditCardModFormView()
        : CHrbBankingCard(101)
    {
        // Amounts go with their grouping: the data file reads "500,000".
        AddStatic(28011, QStringLiteral("契約者"));
        BindField(1, AddCombo(IDC_NAME, {}, true));
        AddStatic(28014, QStringLiteral("種別"));
        m_division = AddCombo(IDC_DIVISION,
            Texts({"", "JCB", "UC", "VISA", "DC", "マスター", "AMEX", "ミリオン", "ダイナース",
                "日本信販(NICOS)", "オリエント", "JACCS"}),
            false);
        BindField(2, m_division);
        AddStatic(28013, QStringLiteral("会社名"));
        QLineEdit *companyName = AddEdit(IDC_COMPANYNAME, false);
        BindField(3, companyName);
        AddStatic(26002, QStringLiteral("使用可能カード"));
        BindField(4, AddEdit(IDC_USECARD, false));
        AddMoney(26008, "支払限度額", 5, IDC_PAYLIMIT, kHrbMoneyAsShown, 0);
        AddMoney(26014, "リボルビング額", 6, IDC_RIBO, kHrbMoneyAsShown, 0);
        AddStatic(26012, QStringLiteral("支払方法"));
        m_paymentWay = AddCombo(IDC_PAYMENTWAY,
            Texts({"なし", "一回払い", "分割払い", "リボルビング払い", "ボーナス払い"}), false);
        BindField(7, m_paymentWay);
        AddStatic(26035, QStringLiteral("ポイント数"));
        QLineEdit *point = AddEdit(IDC_POINT, true);
        SetKillFocusRule(point, pointsRule);
        BindField(8, point);
        AddStatic(26039, QStringLiteral("カード番号"));
        BindField(9, AddEdit(IDC_CARDNO, false));
        const Contact contact = AddContact(kContact, 10, SearchButton::Push);
        AddTexts({{26020, "緊急対応方法", 13, IDC_URGENT}, {26024, "保険", 14, IDC_INSURANCE}});
        AddMoney(26028, "キャッシング限度額", 15, IDC_CASSING, kHrbMoneyAsShown, 0);
        AddStatic(28015, QStringLiteral("備考"));
        BindField(16, AddMemo(IDC_MEMO));

        QObject::connect(contact.telSearch, &QAbstractButton::clicked, this, [=, this] {
            // Nothing to look up without a number.
            if (!contact.tel->text().isEmpty())
                SearchTelephone(contact.tel, contact.address, companyName, contact.telSearch);
            contact.telSearch->setFocus();
        });
        QObject::connect(contact.postSearch, &QAbstractButton::clicked, this, [=, this] {
            if (!contact.post->text().isEmpty() || !contact.address->text().isEmpty())
                SearchPostalCode(contact.post, contact.address, contact.postSearch);
            contact.postSearch->setFocus();
        });
        // The company list of the genre, never shown on this card.
        auto *company = AddButton(IDC_COMPANY, QStringLiteral("選択"));
        company->hide();
        HrbConnectCompanyList(this, company, companyName, "CreditCard");
        ScrollToTopOnClear();
        FinishCard(kLayout);
    }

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
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = HrbCtrlCodes("2|2|4|4|4|4|2|4|4|4|4|4|4|4|4|5");
    spec.tables.printCtrlRows = HrbPrintCtrlRows({{"No", 3, 1}, {"契約者", 1, 2}, {"種別", 1, 3},
        {"会社名", 1, 4}, {"使用可能カード", 1, 5}, {"支払限度額", 3, 6}, {"リボルビング額", 3, 7},
        {"支払方法", 1, 8}, {"ポイント数", 3, 9}, {"カード番号", 1, 10}, {"連絡先電話番号", 1, 11},
        {"連絡先郵便番号", 1, 12}, {"連絡先住所", 1, 13}, {"緊急対応方法", 1, 14}, {"保険", 1, 15},
        {"キャッシング限度額", 3, 16}, {"備考", 1, 17, 1}});
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 6;
    // The points on the right as stored.
    spec.listColumns = HrbTextColumns(1, 4);
    spec.listColumns += {hrb::banking::MoneyColumn(5), hrb::banking::MoneyColumn(6), HrbTextColumn(7),
        {HrbListKind::Text, 8, 0, 6}};
    spec.listColumns += HrbTextColumns(9, 14);
    spec.listColumns += {hrb::banking::MoneyColumn(15), HrbTextColumn(16)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbCreditCardModFormView; };
    return spec;
}

CHrbGenreEngine g_module(makeSpec());

} // namespace
