// The land genre ("資産$/土地"): the household's plots with their owner,
// purchase, value, location, seller and planning details.

#include "datectrl/HrbCalNorm.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/land/PropertyCard.h"
#include "platform/datetime/DateTime.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

using namespace hrb::property;

enum : int {
    IDC_NAME = 18000,
    IDC_PURCHASEDAY = 21008,
    IDC_PURCHASEMONEY = 21011,
    IDC_CURRENTPRICE = 24042,
    IDC_LOC_TEL = 24034,
    IDC_LOC_TELSEARCH = 24035,
    IDC_LOC_POST = 24030,
    IDC_LOC_POSTSEARCH = 24031,
    IDC_LOC_ADDRESS = 24032,
    IDC_SELLER = 24052,
    IDC_SELLER_TEL = 24040,
    IDC_SELLER_TELSEARCH = 24041,
    IDC_SELLER_POST = 24037,
    IDC_SELLER_POSTSEARCH = 24038,
    IDC_SELLER_ADDRESS = 24039,
    IDC_AREA = 21002,
    IDC_CLASSLAND = 21012,
    IDC_USEAREA = 21013,
    IDC_COVERAGE = 21014,
    IDC_FLOORRATIO = 21015,
    IDC_SITERIGHT = 21016,
    IDC_CONDITIONS = 21017,
    IDC_PRESENT = 21018,
    IDC_ROAD = 21003,
    IDC_PRIVATEROAD = 21007,
    IDC_SPECIAL = 21004,
    IDC_TAX = 21009,
    IDC_MEMO = 21005,
    IDC_LIST = 24054,
};

const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 0, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"DayDivision", HRB_BOOLEAN, 0, 0},
    {"PurchaseDay", HRB_DATE, 0, 0},
    {"PurchaseMoney", HRB_CURRENCY, 0, 0},
    {"CurrentPrice", HRB_CURRENCY, 0, 0},
    {"LocationTelNo", HRB_TEXT, 20, 0},
    {"LocationPostNo", HRB_TEXT, 10, 0},
    {"LocationAddress", HRB_TEXT, 100, 0},
    {"PurchaseName", HRB_TEXT, 50, 0},
    {"PurchaseTelNo", HRB_TEXT, 20, 0},
    {"PurchasePostNo", HRB_TEXT, 10, 0},
    {"PurchaseAddress", HRB_TEXT, 100, 0},
    // Areas and ratios are 8-byte reals: the card takes twelve digits and
    // four decimals, more than a 4-byte real holds. A file that has them as
    // 4-byte reals keeps them so.
    {"PurchaseArea", HRB_DOUBLE, 0, 0},
    {"ClassLand", HRB_TEXT, 50, 0},
    {"UseArea", HRB_TEXT, 50, 0},
    {"BuildingCoverage", HRB_DOUBLE, 0, 0},
    {"FloorAreaRatio", HRB_DOUBLE, 0, 0},
    {"SiteRight", HRB_TEXT, 50, 0},
    {"ConstructionConditions", HRB_TEXT, 50, 0},
    {"PresentCondition", HRB_TEXT, 50, 0},
    {"ConnectionRoad", HRB_DOUBLE, 0, 0},
    {"PrivateRoadArea", HRB_DOUBLE, 0, 0},
    {"Special", HRB_MEMO, 0, 0},
    {"MunicipalPropertyTax", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};
constexpr int kFieldCount = 25;

// One default row of PROPERTY_PLACE_PRINT_CTRL; the chronology name and
// link stay empty.
QStringList printRow(
    const char *caption, int number, int memo, int coordinate, int chronology, int division, int original)
{
    const QString n = QString::number(number);
    return {QString::fromUtf8(caption), QStringLiteral("1"), n, n, QString::number(memo),
        QString::number(coordinate), QString(), QString(), QString::number(chronology),
        QString::number(division), QStringLiteral("0"), QStringLiteral("0"), QString::number(original)};
}

constexpr double kNoRange = 0;
constexpr double kCurrencyMax = 922337203685477.625;
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {32700, 0x0211, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32701, 0x0491, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32702, 0x0891, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32703, 0x1091, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, -kCurrencyMax, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_CURRENTPRICE, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_LOC_TEL, 0x0085, 20, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_LOC_TELSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_LOC_POST, 0x0085, 10, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_LOC_POSTSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_LOC_ADDRESS, 0x0004, 100, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER_TEL, 0x0085, 20, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER_TELSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER_POST, 0x0085, 10, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER_POSTSEARCH, 0x0001, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_SELLER_ADDRESS, 0x0004, 100, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_AREA, 0x0089, 0, 0, 0, 377863000000.0, 0, 0, 0, 0, 0, 0},
    {IDC_CLASSLAND, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_USEAREA, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_COVERAGE, 0x0089, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_FLOORRATIO, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_SITERIGHT, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_CONDITIONS, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_PRESENT, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_ROAD, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_PRIVATEROAD, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_SPECIAL, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_TAX, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr std::uint32_t F = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr std::uint32_t H = LI_CONTROL | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER_H = LI_SPACER | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER_F = LI_SPACER | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr st_Layout_Infomation LINE = {0, 0, 0, LI_ROW | LI_OPEN};
constexpr st_Layout_Infomation GROUP = {0, 0, 0, LI_GROUP | LI_OPEN};
constexpr st_Layout_Infomation CLOSE = {0, 0, 0, LI_CLOSE};

const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {24000, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {24001, 140, 1, F}, {IDC_PURCHASEDAY, 80, 1, H}, CLOSE, GROUP, {0, 100, 1, SPACER_F}, CLOSE, CLOSE,
    LINE,
      GROUP, {24004, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {24018, 20, 1, F}, CLOSE,
      GROUP, {24050, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {24051, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, {30039, 0, 0, LI_FRAME | LI_OPEN},
      LINE,
        GROUP, {24045, 65, 1, F}, {IDC_LOC_TEL, 80, 1, H}, {IDC_LOC_TELSEARCH, 20, 1, F}, CLOSE,
        GROUP, {24043, 65, 1, F}, {IDC_LOC_POST, 80, 1, H}, {IDC_LOC_POSTSEARCH, 20, 1, F}, CLOSE,
      CLOSE,
      LINE, GROUP, {24044, 65, 1, F}, {IDC_LOC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    CLOSE, CLOSE,
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_SELLER, 280, 1, H}, CLOSE, CLOSE,
      LINE,
        GROUP, {24049, 65, 1, F}, {IDC_SELLER_TEL, 80, 1, H}, {IDC_SELLER_TELSEARCH, 20, 1, F}, CLOSE,
        GROUP, {24047, 65, 1, F}, {IDC_SELLER_POST, 80, 1, H}, {IDC_SELLER_POSTSEARCH, 20, 1, F}, CLOSE,
      CLOSE,
      LINE, GROUP, {24048, 65, 1, F}, {IDC_SELLER_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    CLOSE, CLOSE,
    LINE, GROUP, {24003, 140, 1, F}, {IDC_AREA, 80, 1, H}, {24017, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {24005, 140, 1, F}, {IDC_CLASSLAND, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {24006, 140, 1, F}, {IDC_USEAREA, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {24007, 140, 1, F}, {IDC_COVERAGE, 80, 1, H}, {24019, 20, 1, F}, CLOSE,
      GROUP, {24008, 140, 1, F}, {IDC_FLOORRATIO, 80, 1, H}, {24020, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {24009, 140, 1, F}, {IDC_SITERIGHT, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {24010, 140, 1, F}, {IDC_CONDITIONS, 80, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {24011, 140, 1, F}, {IDC_PRESENT, 80, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {24012, 140, 1, F}, {IDC_ROAD, 80, 1, H}, {24021, 20, 1, F}, CLOSE,
      GROUP, {24013, 140, 1, F}, {IDC_PRIVATEROAD, 80, 1, H}, {24022, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {24014, 140, 1, F}, CLOSE, {IDC_SPECIAL, 80, 5, LI_CONTROL}, CLOSE,
    LINE, GROUP, {24015, 140, 1, F}, {IDC_TAX, 80, 1, H}, {24023, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {24016, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

class CHrbPropertyPlaceModFormView final : public hrb::property::CHrbPropertyCard
{
public:
    CHrbPropertyPlaceModFormView()
        : CHrbPropertyCard(103)
    {
        AddStatic(24000, QStringLiteral("名義"));
        m_name = AddCombo(IDC_NAME, {}, true);
        AddStatic(24001, QStringLiteral("購入日"));
        m_purchaseDay = AddDateControl<CHrbCalNorm>(IDC_PURCHASEDAY);

        AddStatic(24004, QStringLiteral("購入価格"));
        m_purchaseMoney = AddEdit(IDC_PURCHASEMONEY, true);
        AddStatic(24018, QStringLiteral("円"));
        AddStatic(24050, QStringLiteral("時価"));
        m_currentPrice = AddEdit(IDC_CURRENTPRICE, true);
        AddStatic(24051, QStringLiteral("円"));

        AddGroupBox(30039, QStringLiteral("所在地"));
        AddStatic(24045, QStringLiteral("電話番号"));
        m_locTel = AddEdit(IDC_LOC_TEL, false);
        QToolButton *locTelSearch = AddSearchButton(IDC_LOC_TELSEARCH, QStringLiteral("℡"));
        AddStatic(24043, QStringLiteral("郵便番号"));
        m_locPost = AddEdit(IDC_LOC_POST, false);
        QToolButton *locPostSearch = AddSearchButton(IDC_LOC_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(24044, QStringLiteral("住所"));
        m_locAddress = AddEdit(IDC_LOC_ADDRESS, false);

        AddGroupBox(30038, QStringLiteral("購入先"));
        m_seller = AddEdit(IDC_SELLER, false);
        AddStatic(24049, QStringLiteral("電話番号"));
        m_sellerTel = AddEdit(IDC_SELLER_TEL, false);
        QToolButton *sellerTelSearch = AddSearchButton(IDC_SELLER_TELSEARCH, QStringLiteral("℡"));
        AddStatic(24047, QStringLiteral("郵便番号"));
        m_sellerPost = AddEdit(IDC_SELLER_POST, false);
        QToolButton *sellerPostSearch = AddSearchButton(IDC_SELLER_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(24048, QStringLiteral("住所"));
        m_sellerAddress = AddEdit(IDC_SELLER_ADDRESS, false);

        AddStatic(24003, QStringLiteral("購入面積"));
        m_area = AddEdit(IDC_AREA, true);
        AddStatic(24017, QStringLiteral("㎡"));
        AddStatic(24005, QStringLiteral("地目"));
        m_classLand = AddCombo(IDC_CLASSLAND,
            {QStringLiteral("田"), QStringLiteral("畑"), QStringLiteral("宅地"), QStringLiteral("沼地"),
                QStringLiteral("山林"), QStringLiteral("原野"), QStringLiteral("雑種地")},
            false);
        AddStatic(24006, QStringLiteral("用途地域"));
        m_useArea = AddCombo(IDC_USEAREA,
            {QStringLiteral("第１種低層住居専用地域"), QStringLiteral("第２種低層住居専用地域"),
                QStringLiteral("第１種中高層住居専用地域"), QStringLiteral("第２種中高層住居専用地域"),
                QStringLiteral("第１種住居地域"), QStringLiteral("第２種住居地域"),
                QStringLiteral("準住居地域"), QStringLiteral("近隣商業地域"), QStringLiteral("商業地域"),
                QStringLiteral("準工業地域"), QStringLiteral("工業地域"), QStringLiteral("工業専用地域")},
            false);
        AddStatic(24007, QStringLiteral("建ぺい率"));
        m_coverage = AddEdit(IDC_COVERAGE, true);
        AddStatic(24019, QStringLiteral("％"));
        AddStatic(24008, QStringLiteral("容積率"));
        m_floorRatio = AddEdit(IDC_FLOORRATIO, true);
        AddStatic(24020, QStringLiteral("％"));
        AddStatic(24009, QStringLiteral("敷地権利"));
        m_siteRight = AddCombo(IDC_SITERIGHT,
            {QStringLiteral("所有権"), QStringLiteral("地上権"), QStringLiteral("賃借権"),
                QStringLiteral("借地権")},
            false);
        AddStatic(24010, QStringLiteral("建築条件"));
        m_conditions = AddCombo(IDC_CONDITIONS, {QStringLiteral("有"), QStringLiteral("無")}, false);
        AddStatic(24011, QStringLiteral("現況"));
        m_present = AddEdit(IDC_PRESENT, false);
        AddStatic(24012, QStringLiteral("接道幅"));
        m_road = AddEdit(IDC_ROAD, true);
        AddStatic(24021, QStringLiteral("ｍ"));
        AddStatic(24013, QStringLiteral("私道面積"));
        m_privateRoad = AddEdit(IDC_PRIVATEROAD, true);
        AddStatic(24022, QStringLiteral("㎡"));
        AddStatic(24014, QStringLiteral("特記事項"));
        m_special = AddMemo(IDC_SPECIAL);
        AddStatic(24015, QStringLiteral("固定資産税"));
        m_tax = AddEdit(IDC_TAX, true);
        AddStatic(24023, QStringLiteral("円"));
        AddStatic(24016, QStringLiteral("備考"));
        m_memo = AddMemo(IDC_MEMO);

        for (QLineEdit *money : {m_purchaseMoney, m_tax, m_currentPrice})
            SetMoneyEdit(money);
        const struct
        {
            QLineEdit *edit;
            int digits;
        } numbers[] = {{m_road, 5}, {m_privateRoad, 5}, {m_area, 12}, {m_coverage, 3}, {m_floorRatio, 5}};
        for (const auto &n : numbers)
            SetNumberRule(n.edit, n.digits);

        connect(sellerPostSearch, &QToolButton::clicked, this,
            [=, this] { SearchPostalCode(m_sellerPost, m_sellerAddress, sellerPostSearch); });
        connect(sellerTelSearch, &QToolButton::clicked, this,
            [=, this] { SearchTelephone(m_sellerTel, m_sellerAddress, m_seller, sellerTelSearch); });
        connect(locPostSearch, &QToolButton::clicked, this,
            [=, this] { SearchPostalCode(m_locPost, m_locAddress, locPostSearch); });
        connect(locTelSearch, &QToolButton::clicked, this,
            [=, this] { SearchTelephoneFillingNumber(m_locTel, m_locAddress, m_name, locTelSearch); });
        FinishCard(kLayout);
    }

    void ClearCard() override
    {
        for (QComboBox *combo : {m_name, m_classLand, m_useArea, m_siteRight, m_conditions})
            SetComboText(combo, QString());
        for (QLineEdit *edit : TextEdits())
            edit->clear();
        m_special->clear();
        m_memo->clear();
        const QDate today = hrb::DateTime::currentTime().date();
        m_purchaseDay->SetChoiceData(1, today.year(), today.month(), today.day());
    }

    QString GetCardFieldText(int field) const override
    {
        int division = 1, year = 0, month = 0, day = 0;
        switch (field) {
        case 1:
            return m_name->currentText();
        case 2:
        case 3:
            m_purchaseDay->GetChoiceData(division, year, month, day);
            return field == 2 ? QString::number(division)
                              : QString::asprintf("%04d/%02d/%02d", year, month, day);
        case 4:
            return storedMoney(m_purchaseMoney->text());
        case 5:
            return storedMoney(m_currentPrice->text());
        case 24:
            return storedMoney(m_tax->text());
        case 13:
        case 16:
        case 17:
        case 21:
        case 22:
            return fourDecimals(PlainText(FieldWidget(field)));
        default:
            return field >= 1 && field <= kFieldCount ? PlainText(FieldWidget(field)) : QString();
        }
    }

    void SetCardFieldTexts(const QStringList &texts, Source source) override
    {
        for (int field = 1; field <= kFieldCount && field <= texts.size(); ++field) {
            const QString &text = texts[field - 1];
            switch (field) {
            case 2:
                break;
            case 3: {
                QString dateText = text;
                hrb::DateTime date = HrbParseDateText(dateText);
                // A date that cannot be read, from the file or pasted, shows
                // as today.
                CHrbGenreModuleDates::DefaultToToday(date);
                m_purchaseDay->SetChoiceData(HrbAtoi(texts[1]), date.year(), date.month(), date.day());
                break;
            }
            case 4:
            case 5:
            case 24:
                SetFieldText(
                    FieldWidget(field), source == Source::Select ? shownMoney(text) : HrbInsertComma(text));
                break;
            case 13:
            case 16:
            case 17:
            case 21:
            case 22:
                SetFieldText(FieldWidget(field), source == Source::Select ? fourDecimals(text) : text);
                break;
            default:
                SetFieldText(FieldWidget(field), text);
                break;
            }
        }
    }

private:
    QList<QLineEdit *> TextEdits() const
    {
        return {m_purchaseMoney, m_currentPrice, m_locTel, m_locPost, m_locAddress, m_seller, m_sellerTel,
            m_sellerPost, m_sellerAddress, m_area, m_coverage, m_floorRatio, m_present, m_road, m_privateRoad,
            m_tax};
    }

    // The control of field k, in field order.
    QWidget *FieldWidget(int field) const
    {
        QWidget *const widgets[kFieldCount] = {m_name, nullptr, nullptr, m_purchaseMoney, m_currentPrice,
            m_locTel, m_locPost, m_locAddress, m_seller, m_sellerTel, m_sellerPost, m_sellerAddress, m_area,
            m_classLand, m_useArea, m_coverage, m_floorRatio, m_siteRight, m_conditions, m_present, m_road,
            m_privateRoad, m_special, m_tax, m_memo};
        return field >= 1 && field <= kFieldCount ? widgets[field - 1] : nullptr;
    }

    QComboBox *m_name = nullptr;
    CHrbCalNorm *m_purchaseDay = nullptr;
    QLineEdit *m_purchaseMoney = nullptr;
    QLineEdit *m_currentPrice = nullptr;
    QLineEdit *m_locTel = nullptr;
    QLineEdit *m_locPost = nullptr;
    QLineEdit *m_locAddress = nullptr;
    QLineEdit *m_seller = nullptr;
    QLineEdit *m_sellerTel = nullptr;
    QLineEdit *m_sellerPost = nullptr;
    QLineEdit *m_sellerAddress = nullptr;
    QLineEdit *m_area = nullptr;
    QComboBox *m_classLand = nullptr;
    QComboBox *m_useArea = nullptr;
    QLineEdit *m_coverage = nullptr;
    QLineEdit *m_floorRatio = nullptr;
    QComboBox *m_siteRight = nullptr;
    QComboBox *m_conditions = nullptr;
    QLineEdit *m_present = nullptr;
    QLineEdit *m_road = nullptr;
    QLineEdit *m_privateRoad = nullptr;
    QPlainTextEdit *m_special = nullptr;
    QLineEdit *m_tax = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec;
    spec.name = "資産$/土地";
    spec.id = "Property_Place";
    spec.description = "資産(土地)モジュール";
    spec.icon = 24000;
    spec.smallIcon = 24024;
    spec.catalogSql = "SELECT * FROM PROPERTY_PLACE";
    spec.chronologySql = "select * from property_place where purchaseday between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql = "SELECT filedNameOfChronology, linkNoOfChronology, "
                                     "IsPrintFiledOfChronology FROM PROPERTY_PLACE_PRINT_CTRL";
    spec.tables.mainTable = "PROPERTY_PLACE";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = {QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1")};
    for (int field = 4; field <= 22; ++field)
        spec.tables.ctrlCodes.append(QStringLiteral("4"));
    spec.tables.ctrlCodes += {QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("5")};
    spec.tables.printCtrlRows = {
        printRow("No", 1, 0, 3, 0, 0, 1),
        printRow("名義", 2, 0, 1, 0, 0, 2),
        printRow("購入日", 3, 0, 2, 1, 3, 4),
        printRow("購入価格", 4, 0, 3, 0, 0, 5),
        printRow("時価", 5, 0, 3, 0, 0, 6),
        printRow("所在地電話番号", 6, 0, 1, 0, 0, 7),
        printRow("所在地郵便番号", 7, 0, 1, 0, 0, 8),
        printRow("所在地", 8, 0, 1, 0, 0, 9),
        printRow("購入先", 9, 0, 1, 0, 0, 10),
        printRow("購入先電話番号", 10, 0, 1, 0, 0, 11),
        printRow("購入先郵便番号", 11, 0, 1, 0, 0, 12),
        printRow("購入先住所", 12, 0, 1, 0, 0, 13),
        printRow("面積", 13, 0, 4, 0, 0, 14),
        printRow("地目", 14, 0, 1, 0, 0, 15),
        printRow("用途地域", 15, 0, 1, 0, 0, 16),
        printRow("建ぺい率", 16, 0, 4, 0, 0, 17),
        printRow("容積率", 17, 0, 4, 0, 0, 18),
        printRow("敷地権利", 18, 0, 1, 0, 0, 19),
        printRow("建築条件", 19, 0, 1, 0, 0, 20),
        printRow("現況", 20, 0, 1, 0, 0, 21),
        printRow("接道幅", 21, 0, 4, 0, 0, 22),
        printRow("私道面積", 22, 0, 4, 0, 0, 23),
        printRow("特記事項", 23, 1, 1, 0, 0, 24),
        printRow("固定資産税", 24, 0, 3, 0, 0, 25),
        printRow("備考", 25, 1, 1, 0, 0, 26),
    };
    spec.ctrlWalk = kCtrlWalk;
    spec.listGridId = IDC_LIST;
    spec.rowNumberAlignment = 0;
    const auto text = [](int field) { return HrbListColumn {HrbListKind::Text, field, 0, 0}; };
    const auto money = [](int field) {
        return HrbListColumn {HrbListKind::Formatted, field, 0, 6, listMoney};
    };
    const auto number = [](int field) {
        return HrbListColumn {HrbListKind::Formatted, field, 0, 6, fourDecimals};
    };
    spec.listColumns = {text(1), {HrbListKind::EraDate, 2, 3, 3}, money(4), money(5)};
    for (int field = 6; field <= 12; ++field)
        spec.listColumns.append(text(field));
    spec.listColumns += {number(13), text(14), text(15), number(16), number(17), text(18), text(19), text(20),
        number(21), number(22), text(23), money(24), text(25)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyPlaceModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbGenreEngine g_module(kSpec);

} // namespace
