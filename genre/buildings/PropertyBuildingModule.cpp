// The buildings genre ("資産$/建物"): the household's buildings with their
// owner, purchase, value, location, seller, floor area and structure. The
// card's texts are stored as the card shows them.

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
    IDC_PURCHASEDAY = 22044,
    IDC_PURCHASEMONEY = 21002,
    IDC_CURRENTPRICE = 22022,
    IDC_LOC_TEL = 22031,
    IDC_LOC_TELSEARCH = 22032,
    IDC_LOC_POST = 22026,
    IDC_LOC_POSTSEARCH = 22027,
    IDC_LOC_ADDRESS = 22029,
    IDC_SELLER = 22033,
    IDC_SELLER_TEL = 22037,
    IDC_SELLER_TELSEARCH = 22038,
    IDC_SELLER_POST = 22034,
    IDC_SELLER_POSTSEARCH = 22035,
    IDC_SELLER_ADDRESS = 22036,
    IDC_FLOORAREA = 21014,
    IDC_ROOMS = 21012,
    IDC_YEAR = 21003,
    IDC_COVERAGE = 21007,
    IDC_FLOORRATIO = 21009,
    IDC_STRUCTURE = 21005,
    IDC_TAX = 21010,
    IDC_MEMO = 21004,
    IDC_LIST = 22045,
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
    {"PurchaseArea", HRB_TEXT, 50, 0},
    {"PurchaseTelNo", HRB_TEXT, 20, 0},
    {"PurchasePostNo", HRB_TEXT, 10, 0},
    {"PurchaseAddress", HRB_TEXT, 100, 0},
    // 8-byte reals, as on the land card (older files keep 4-byte ones).
    {"TotalFloorArea", HRB_DOUBLE, 0, 0},
    {"RoomArrangement", HRB_TEXT, 50, 0},
    {"ConstructionYear", HRB_LONG, 0, 0},
    {"BuildingCoverage", HRB_DOUBLE, 0, 0},
    {"FloorAreaRatio", HRB_DOUBLE, 0, 0},
    {"Structure", HRB_TEXT, 50, 0},
    {"MunicipalPropertyTax", HRB_CURRENCY, 0, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};
constexpr int kFieldCount = 20;

// One default row of PROPERTY_BUILDING_PRINT_CTRL; the chronology name and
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
// Only the year of construction is a whole number (0x0040): the floor area
// and the two ratios keep four decimals, which the check would refuse.
// clang-format off
const st_CtrlWalk_Infomation kCtrlWalk[] = {
    {IDC_NAME, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {32700, 0x0211, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32701, 0x0491, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32702, 0x0891, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {32703, 0x1091, 0, 0, kNoRange, kNoRange, 0, 0, 0, 0, IDC_PURCHASEDAY, 1},
    {IDC_PURCHASEMONEY, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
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
    {IDC_FLOORAREA, 0x0089, 0, 0, 0, 10000000, 0, 0, 0, 0, 0, 0},
    {IDC_ROOMS, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_YEAR, 0x00C9, 10, 0, 0, 2147483647.0, 0, 0, 0, 0, 0, 0},
    {IDC_COVERAGE, 0x0089, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0},
    {IDC_FLOORRATIO, 0x0089, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0},
    {IDC_STRUCTURE, 0x0004, 50, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {IDC_TAX, 0x00A9, 0, 0, 0, kCurrencyMax, 0, 0, 0, 0, 0, 0},
    {IDC_MEMO, 0x0004, 2048, 0, kNoRange, kNoRange, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr std::uint32_t F = LI_CONTROL | LI_FIXEDWIDTH | LI_FIXEDHEIGHT;
constexpr std::uint32_t H = LI_CONTROL | LI_FIXEDHEIGHT;
constexpr std::uint32_t SPACER_H = LI_SPACER | LI_FIXEDHEIGHT;
constexpr st_Layout_Infomation LINE = {0, 0, 0, LI_ROW | LI_OPEN};
constexpr st_Layout_Infomation GROUP = {0, 0, 0, LI_GROUP | LI_OPEN};
constexpr st_Layout_Infomation CLOSE = {0, 0, 0, LI_CLOSE};

const st_Layout_Infomation kLayout[] = {
    LINE, GROUP, {22000, 140, 1, F}, {IDC_NAME, 80, 1, H}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {22001, 140, 1, F}, {IDC_PURCHASEDAY, 280, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {22002, 140, 1, F}, {IDC_PURCHASEMONEY, 80, 1, H}, {22012, 20, 1, F}, CLOSE,
      GROUP, {22021, 140, 1, F}, {IDC_CURRENTPRICE, 80, 1, H}, {22023, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, {30039, 0, 0, LI_FRAME | LI_OPEN},
      LINE,
        GROUP, {22030, 65, 1, F}, {IDC_LOC_TEL, 80, 1, H}, {IDC_LOC_TELSEARCH, 20, 1, F}, CLOSE,
        GROUP, {22025, 65, 1, F}, {IDC_LOC_POST, 80, 1, H}, {IDC_LOC_POSTSEARCH, 20, 1, F}, CLOSE,
      CLOSE,
      LINE, GROUP, {22028, 65, 1, F}, {IDC_LOC_ADDRESS, 80, 1, H}, CLOSE, CLOSE,
    CLOSE, CLOSE,
    LINE, {30038, 0, 0, LI_FRAME | LI_OPEN},
      LINE, GROUP, {IDC_SELLER, 280, 1, H}, CLOSE, CLOSE,
      LINE,
        GROUP, {22042, 65, 1, F}, {IDC_SELLER_TEL, 80, 1, H}, {IDC_SELLER_TELSEARCH, 20, 1, F}, CLOSE,
        GROUP, {22040, 65, 1, F}, {IDC_SELLER_POST, 80, 1, H}, {IDC_SELLER_POSTSEARCH, 20, 1, F}, CLOSE,
      CLOSE,
      LINE, GROUP, {22041, 65, 1, F}, {IDC_SELLER_ADDRESS, 280, 1, H}, CLOSE, CLOSE,
    CLOSE, CLOSE,
    LINE, GROUP, {22004, 140, 1, F}, {IDC_FLOORAREA, 80, 1, H}, {22013, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {22005, 140, 1, F}, {IDC_ROOMS, 280, 1, H}, CLOSE, CLOSE,
    LINE,
      GROUP, {22006, 140, 1, F}, {IDC_YEAR, 80, 1, H}, CLOSE,
      GROUP, {22007, 140, 1, F}, {IDC_COVERAGE, 80, 1, H}, {22014, 20, 1, F}, CLOSE,
    CLOSE,
    LINE, GROUP, {22008, 140, 1, F}, {IDC_FLOORRATIO, 80, 1, H}, {22015, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {22009, 140, 1, F}, {IDC_STRUCTURE, 280, 1, H}, CLOSE, CLOSE,
    LINE, GROUP, {22010, 140, 1, F}, {IDC_TAX, 80, 1, H}, {22016, 20, 1, F}, CLOSE, GROUP, {0, 250, 1, SPACER_H}, CLOSE, CLOSE,
    LINE, GROUP, {22011, 140, 1, F}, CLOSE, {IDC_MEMO, 80, 5, LI_CONTROL}, CLOSE,
    {0, 0, 0, LI_END},
};
// clang-format on

// The year of construction when its edit loses the focus: grouping commas
// and leading zeros go. Anything else that is not a digit leaves the text as
// typed, for the check before a write to refuse.
QString yearRule(const QString &text)
{
    if (text == QLatin1String("0"))
        return text;
    QString plain = text;
    plain.remove(u',');
    qsizetype first = 0;
    while (first < plain.size() && plain[first] == u'0')
        ++first;
    plain = plain.mid(first);
    if (!text.isEmpty() && plain.isEmpty())
        plain = QStringLiteral("0");
    const bool digitsOnly
        = std::all_of(plain.begin(), plain.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return plain != text && digitsOnly ? plain : text;
}

class CHrbPropertyBuildingModFormView final : public CHrbPropertyCard
{
public:
    CHrbPropertyBuildingModFormView()
        : CHrbPropertyCard(103)
    {
        AddStatic(22000, QStringLiteral("名義"));
        m_name = AddCombo(IDC_NAME, {}, true);
        AddStatic(22001, QStringLiteral("購入日"));
        m_purchaseDay = AddDateControl<CHrbCalNorm>(IDC_PURCHASEDAY);

        AddStatic(22002, QStringLiteral("購入価格"));
        m_purchaseMoney = AddEdit(IDC_PURCHASEMONEY, true);
        AddStatic(22012, QStringLiteral("円"));
        AddStatic(22021, QStringLiteral("時価"));
        m_currentPrice = AddEdit(IDC_CURRENTPRICE, true);
        AddStatic(22023, QStringLiteral("円"));

        AddGroupBox(30039, QStringLiteral("所在地"));
        AddStatic(22030, QStringLiteral("電話番号"));
        m_locTel = AddEdit(IDC_LOC_TEL, false);
        QToolButton *locTelSearch = AddSearchButton(IDC_LOC_TELSEARCH, QStringLiteral("℡"));
        AddStatic(22025, QStringLiteral("郵便番号"));
        m_locPost = AddEdit(IDC_LOC_POST, false);
        QToolButton *locPostSearch = AddSearchButton(IDC_LOC_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(22028, QStringLiteral("住所"));
        m_locAddress = AddEdit(IDC_LOC_ADDRESS, false);

        AddGroupBox(30038, QStringLiteral("購入先"));
        m_seller = AddEdit(IDC_SELLER, false);
        AddStatic(22042, QStringLiteral("電話番号"));
        m_sellerTel = AddEdit(IDC_SELLER_TEL, false);
        QToolButton *sellerTelSearch = AddSearchButton(IDC_SELLER_TELSEARCH, QStringLiteral("℡"));
        AddStatic(22040, QStringLiteral("郵便番号"));
        m_sellerPost = AddEdit(IDC_SELLER_POST, false);
        QToolButton *sellerPostSearch = AddSearchButton(IDC_SELLER_POSTSEARCH, QStringLiteral("〒"));
        AddStatic(22041, QStringLiteral("住所"));
        m_sellerAddress = AddEdit(IDC_SELLER_ADDRESS, false);

        AddStatic(22004, QStringLiteral("延床面積"));
        m_floorArea = AddEdit(IDC_FLOORAREA, true);
        AddStatic(22013, QStringLiteral("㎡"));
        AddStatic(22005, QStringLiteral("間取り"));
        m_rooms = AddEdit(IDC_ROOMS, false);
        AddStatic(22006, QStringLiteral("建築年"));
        m_year = AddEdit(IDC_YEAR, true);
        AddStatic(22007, QStringLiteral("建ぺい率"));
        m_coverage = AddEdit(IDC_COVERAGE, true);
        AddStatic(22014, QStringLiteral("％"));
        AddStatic(22008, QStringLiteral("容積率"));
        m_floorRatio = AddEdit(IDC_FLOORRATIO, true);
        AddStatic(22015, QStringLiteral("％"));
        AddStatic(22009, QStringLiteral("構造"));
        m_structure = AddCombo(IDC_STRUCTURE,
            {QStringLiteral("木造"), QStringLiteral("鉄筋コンクリート"), QStringLiteral("鉄骨"),
                QStringLiteral("プレハブ")},
            false);
        AddStatic(22010, QStringLiteral("固定資産税"));
        m_tax = AddEdit(IDC_TAX, true);
        AddStatic(22016, QStringLiteral("円"));
        AddStatic(22011, QStringLiteral("備考"));
        m_memo = AddMemo(IDC_MEMO);

        for (QLineEdit *money : {m_tax, m_purchaseMoney, m_currentPrice})
            SetMoneyEdit(money);
        SetNumberRule(m_floorArea, 8);
        SetNumberRule(m_coverage, 3);
        SetNumberRule(m_floorRatio, 5);
        SetKillFocusRule(m_year, yearRule);

        connect(sellerPostSearch, &QToolButton::clicked, this,
            [=, this] { SearchPostalCode(m_sellerPost, m_sellerAddress, sellerPostSearch); });
        connect(sellerTelSearch, &QToolButton::clicked, this, [=, this] {
            SearchTelephoneFillingNumber(m_sellerTel, m_sellerAddress, m_seller, sellerTelSearch);
        });
        connect(locPostSearch, &QToolButton::clicked, this,
            [=, this] { SearchPostalCode(m_locPost, m_locAddress, locPostSearch); });
        connect(locTelSearch, &QToolButton::clicked, this,
            [=, this] { SearchTelephoneFillingNumber(m_locTel, m_locAddress, m_name, locTelSearch); });
        FinishCard(kLayout);
    }

    void ClearCard() override
    {
        SetComboText(m_name, QString());
        SetComboText(m_structure, QString());
        for (QLineEdit *edit :
            {m_purchaseMoney, m_currentPrice, m_locTel, m_locPost, m_locAddress, m_seller, m_sellerTel,
                m_sellerPost, m_sellerAddress, m_floorArea, m_rooms, m_year, m_coverage, m_floorRatio, m_tax})
            edit->clear();
        m_memo->clear();
        const QDate today = hrb::DateTime::currentTime().date();
        m_purchaseDay->SetChoiceData(1, today.year(), today.month(), today.day());
    }

    // Every text as the card shows it.
    QString GetCardFieldText(int field) const override
    {
        if (field == 2 || field == 3) {
            int division = 1, year = 0, month = 0, day = 0;
            m_purchaseDay->GetChoiceData(division, year, month, day);
            return field == 2 ? QString::number(division)
                              : QString::asprintf("%04d/%02d/%02d", year, month, day);
        }
        return PlainText(FieldWidget(field));
    }

    void SetCardFieldTexts(const QStringList &texts, Source source) override
    {
        for (int field = 1; field <= kFieldCount && field <= texts.size(); ++field) {
            const QString &text = texts[field - 1];
            if (field == 2)
                continue;
            if (field == 3) {
                QString dateText = text;
                hrb::DateTime date = HrbParseDateText(dateText);
                // A date that cannot be read, from the file or pasted, shows
                // as today.
                CHrbGenreModuleDates::DefaultToToday(date);
                m_purchaseDay->SetChoiceData(HrbAtoi(texts[1]), date.year(), date.month(), date.day());
                continue;
            }
            QString shown = text;
            if (source == Source::Select) {
                if (field == 4 || field == 5 || field == 19)
                    shown = shownMoney(text);
                else if (field == 13 || field == 16 || field == 17)
                    shown = fourDecimals(text);
            }
            SetFieldText(FieldWidget(field), shown);
        }
    }

private:
    // The control of field k, in field order.
    QWidget *FieldWidget(int field) const
    {
        QWidget *const widgets[kFieldCount] = {m_name, nullptr, nullptr, m_purchaseMoney, m_currentPrice,
            m_locTel, m_locPost, m_locAddress, m_seller, m_sellerTel, m_sellerPost, m_sellerAddress,
            m_floorArea, m_rooms, m_year, m_coverage, m_floorRatio, m_structure, m_tax, m_memo};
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
    QLineEdit *m_floorArea = nullptr;
    QLineEdit *m_rooms = nullptr;
    QLineEdit *m_year = nullptr;
    QLineEdit *m_coverage = nullptr;
    QLineEdit *m_floorRatio = nullptr;
    QComboBox *m_structure = nullptr;
    QLineEdit *m_tax = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

HrbGenreSpec makeSpec()
{
    HrbGenreSpec spec;
    spec.name = "資産$/建物";
    spec.id = "Property_Building";
    spec.description = "資産(建物)モジュール";
    spec.icon = 21015;
    spec.smallIcon = 21016;
    spec.catalogSql = "SELECT * FROM PROPERTY_BUILDING";
    spec.chronologySql = "select * from property_building where purchaseday between [FromDate] and [ToDate]";
    spec.chronologyPrintControlSql
        = "SELECT filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology "
          "FROM PROPERTY_BUILDING_PRINT_CTRL";
    spec.tables.mainTable = "PROPERTY_BUILDING";
    spec.tables.fields = kFields;
    spec.tables.ctrlCodes = {QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1")};
    for (int field = 4; field <= 19; ++field)
        spec.tables.ctrlCodes.append(QStringLiteral("4"));
    spec.tables.ctrlCodes.append(QStringLiteral("5"));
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
        printRow("延床面積", 13, 0, 4, 0, 0, 14),
        printRow("間取り", 14, 0, 1, 0, 0, 15),
        printRow("建築年", 15, 0, 3, 0, 0, 16),
        printRow("建ぺい率", 16, 0, 4, 0, 0, 17),
        printRow("容積率", 17, 0, 4, 0, 0, 18),
        printRow("構造", 18, 0, 1, 0, 0, 19),
        printRow("固定資産税", 19, 0, 3, 0, 0, 20),
        printRow("備考", 20, 1, 1, 0, 0, 21),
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
    spec.listColumns
        += {number(13), text(14), money(15), number(16), number(17), text(18), money(19), text(20)};
    spec.makeCard = []() -> CHrbGenreCard * { return new CHrbPropertyBuildingModFormView; };
    return spec;
}

const HrbGenreSpec kSpec = makeSpec();
CHrbGenreEngine g_module(kSpec);

} // namespace
