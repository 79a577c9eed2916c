// What a first start leaves in a new data file, genre by genre: each
// genre's tables with their default rows, listed once in the version list,
// and a second start that adds nothing.

#include "genre/tests/GenreFixture.h"

#include <vector>

using namespace genretest;

namespace {

// A query on the data file and the rows it gives.
struct Query
{
    // SQL run on the data file after the first start; its whole result is compared with rows.
    QString sql;
    // Expected result, one string per row with the columns joined by "|". EXPECT_EQ compares the
    // two lists, so the order and the count of rows both matter.
    QStringList rows;
};

// Tables of a prefix in the version list, and how many.
struct Listed
{
    // Text searched for in each version row with QStringList::filter. The match is case-sensitive
    // and may fall anywhere in the row, so a leading "|" (as in "|AMFW") counts only rows where a
    // column starts with the text.
    QString prefix;
    // How many version rows must contain prefix; 0 states that none do, as for PASSWORD in Family.
    qsizetype tables;
};

// A genre's main table T after a first start: T_CTRL's default row, the
// rows of T_PRINT_CTRL (some of them in full, each at the place its ID
// gives, and captions from a place on), further tables left empty and
// further queries; then the version list, and a second start that adds no
// print row.
struct DefaultRowsCase
{
    // Label of the case, given to the instantiation with byCaseName.
    const char *name;
    // Main table T. The test appends _CTRL, _PRINT_CTRL and _SORT to it, so a genre's table need
    // not share its name, as with Bonds and PROPERTY_CLAIM.
    QString table;
    // The one row T_CTRL must hold, its columns joined by "|"; a second row or none fails the
    // check.
    QString ctrl;
    // Exact row count of T_PRINT_CTRL. It is asserted before any row is read and checked again
    // after the restart.
    qsizetype printCount;
    // Full rows, each placed by its leading ID: ID n is compared with the n-th row of the list
    // ordered by ID. For example, "9|備考|..." in Account is print[8]. QStringList::value gives an
    // empty string past the end, so a missing row fails rather than reading out of range.
    QStringList printRows {};
    // Consecutive JapaneseFieldName values expected from captionsFrom on. Only as many rows as
    // listed are compared, so a leading part of the list is enough, as in Land's five.
    QStringList captions {};
    // Zero-based place in the ID-ordered print rows where captions begin; Vehicle's 19 starts at
    // its twentieth row.
    qsizetype captionsFrom = 0;
    // Tables whose COUNT(*) must read "0": the first start made them but wrote no row.
    QStringList empty {};
    // Further queries, each with its exact expected rows, for columns picked by name or rows
    // picked by caption.
    std::vector<Query> more {};
    bool versioned = false; // with its three companions, as the only tables of its name
    // Counts of version rows per prefix, for genres whose tables are not checked in order through
    // versioned.
    std::vector<Listed> listed {};
};
HRB_CASE_FIXTURE(DefaultRows, GenreTest, DefaultRowsCase)

TEST_P(DefaultRows, FirstStartCreatesTheTablesOnceWithTheirDefaultRows)
{
    // One case from kCases; every check below reads only its fields.
    const DefaultRowsCase &c = GetParam();
    // T_CTRL must hold exactly the single default row.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM %1_CTRL").arg(c.table)), QStringList({c.ctrl}));
    const QStringList print = rows(QStringLiteral("SELECT * FROM %1_PRINT_CTRL ORDER BY ID").arg(c.table));
    // ASSERT, not EXPECT: with the wrong row count the places looked up below would compare
    // unrelated rows.
    ASSERT_EQ(print.size(), c.printCount);
    for (const QString &row : c.printRows)
        EXPECT_EQ(print.value(row.section(u'|', 0, 0).toInt() - 1), row);
    QStringList captions; // JapaneseFieldName, the second column
    for (const QString &row : print)
        captions.append(row.section(u'|', 1, 1));
    // mid copies from captionsFrom for as many captions as are expected. Vehicle's mid(19, 7)
    // takes rows 20 to 26, the last seven of its 26. A case without captions compares two empty
    // lists and passes.
    EXPECT_EQ(captions.mid(c.captionsFrom, c.captions.size()), c.captions);
    // COUNT(*) on each listed table; the table name streamed with a failure tells which one held
    // rows.
    for (const QString &table : c.empty)
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ") + table), QStringList({"0"}))
            << table.toStdString();
    // The SQL is streamed on failure, since one case may run several queries.
    for (const Query &q : c.more)
        EXPECT_EQ(rows(q.sql), q.rows) << q.sql.toStdString();

    // The version list; a second start adds nothing to it and no print row.
    const QStringList versions = rows(QStringLiteral("SELECT * FROM VERSIONMANAGE ORDER BY ID"));
    // filter keeps every TableName containing T, so T and its three companions must be the only
    // such names, in ID order with T first. The filter matches inside names: FAMILY would also
    // match a name such as FAMILY_X, which then fails the check.
    if (c.versioned) {
        EXPECT_EQ(rows(QStringLiteral("SELECT TableName FROM VERSIONMANAGE ORDER BY ID")).filter(c.table),
            QStringList({c.table, c.table + QStringLiteral("_CTRL"), c.table + QStringLiteral("_PRINT_CTRL"),
                c.table + QStringLiteral("_SORT")}));
    }
    // Counted on whole version rows, so a prefix also matches other columns of a row.
    for (const Listed &l : c.listed)
        EXPECT_EQ(versions.filter(l.prefix).size(), l.tables) << l.prefix.toStdString();
    // versions was read before the restart, so the second start must give the same rows in the
    // same ID order and leave T_PRINT_CTRL at printCount rows.
    restart();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM VERSIONMANAGE ORDER BY ID")), versions);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1_PRINT_CTRL").arg(c.table)),
        QStringList({QString::number(c.printCount)}));
}

// One case per genre. A field left out keeps its default and skips that check: no printRows,
// captions, empty or more means no such comparison, versioned false skips the name check, and an
// empty listed counts nothing.
const DefaultRowsCase kCases[] = {
    {.name = "Account",
        .table = "ACCOUNT",
        .ctrl = "4|4|4|4|2|4|1|4|5",
        .printCount = 9,
        .printRows = {"1|No|1|1|1|0|3|||0|0|0|0|1", "2|金融機関名|1|2|2|0|1|||0|0|0|0|2",
            "3|支店名|1|3|3|0|1|||0|0|0|0|3", "4|口座種別|1|4|4|0|1|||0|0|0|0|4",
            "5|口座番号|1|5|5|0|1|||0|0|0|0|5", "6|名義|1|6|6|0|1|||0|0|0|0|6",
            "7|口座開設日|1|7|7|0|1|||1|7|0|0|8", "8|現在の残高|1|8|8|0|3|||0|0|0|0|9",
            "9|備考|1|9|9|1|1|||0|0|0|0|10"},
        .empty = {"ACCOUNT_SORT"},
        .versioned = true},
    // Eleven control columns: none for the display choice and the flag.
    {.name = "Advance",
        .table = "ADVANCE",
        .ctrl = "2|4|8|4|4|4|4|4|4|4|5",
        .printCount = 13,
        .printRows = {"4|貸付期間|1|4|4|0|2|||0|5|0|0|4", "5|通知|1|5|5|0|1|||0|0|-1|-1|6",
            "13|備考|1|13|13|1|1|||0|0|0|0|14"},
        .more = {{"SELECT Name, AdvanceMoney, LoanTerm, Use, Interest, RefundWay, UseQualification, TelNo, "
                  "PostNo, Address, Memo FROM ADVANCE_CTRL",
            {"2|4|8|4|4|4|4|4|4|4|5"}}},
        .versioned = true},
    {.name = "Amfw",
        .table = "AMFW",
        .ctrl = "2|2|8|4|4|4|4|5|4|4|4",
        .printCount = 13,
        .captions = {"No", "氏名", "種別", "日付", "通知", "場所名", "電話番号", "郵便番号", "住所", "対象",
            "支払額", "受取額", "備考"},
        .empty = {"AMFW_LIST"},
        .more = {{"SELECT * FROM AMFW_PRINT_CTRL WHERE JapaneseFieldName = '通知'",
            {"5|通知|1|5|5|0|1|||0|0|-1|-1|6"}}},
        .listed = {{"|AMFW", 5}}},
    {.name = "AutoPull",
        .table = "AUTOPULL",
        .ctrl = "4|4|4|4|4|2|6|1|1|4|6|4|5",
        .printCount = 11,
        .printRows = {"8|引落日|1|8|8|0|1|||0|8|0|0|9", "9|通知|1|9|9|0|1|||0|0|11|10|12",
            "11|備考|1|11|11|1|1|||0|0|0|0|14"},
        .versioned = true},
    {.name = "Bonds",
        .table = "PROPERTY_CLAIM",
        .ctrl = "2|6|1|4|6|1|4|4|4|5",
        .printCount = 9,
        .printRows = {"3|購入日|1|3|3|0|2|||1|3|0|0|4", "5|償還日|1|5|5|0|2|||1|6|0|0|7",
            "9|備考|1|9|9|1|1|||0|0|0|0|11"},
        .captions = {"No", "名義", "購入日", "債券種別", "償還日", "債券番号", "購入価格", "時価", "備考"},
        .listed = {{"PROPERTY_CLAIM", 4}}},
    {.name = "Buildings",
        .table = "PROPERTY_BUILDING",
        .ctrl = "2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5",
        .printCount = 20,
        .printRows = {"3|購入日|1|3|3|0|2|||1|3|0|0|4", "15|建築年|1|15|15|0|3|||0|0|0|0|16",
            "20|備考|1|20|20|1|1|||0|0|0|0|21"},
        .captions = {"No", "名義", "購入日", "購入価格", "時価", "所在地電話番号", "所在地郵便番号", "所在地",
            "購入先", "購入先電話番号", "購入先郵便番号", "購入先住所", "延床面積", "間取り", "建築年",
            "建ぺい率", "容積率", "構造", "固定資産税", "備考"},
        .listed = {{"PROPERTY_BUILDING", 4}}},
    {.name = "CreditCard",
        .table = "CREDITCARD",
        .ctrl = "2|2|4|4|4|4|2|4|4|4|4|4|4|4|4|5",
        .printCount = 17,
        .printRows = {"9|ポイント数|1|9|9|0|3|||0|0|0|0|9", "17|備考|1|17|17|1|1|||0|0|0|0|17"},
        .versioned = true},
    {.name = "Damage",
        .table = "DAMAGE",
        .ctrl = "4|4|4|4|4|6|4|6|4|6|4|5|4|2|4|5",
        .printCount = 15,
        .printRows = {"7|開始日|1|7|7|0|1|||0|7|0|0|8", "9|通知|1|9|9|0|1|||0|0|-1|-1|11",
            "11|契約内容|1|11|11|1|1|||0|0|0|0|13", "14|保険料|1|14|14|0|3|||0|0|0|0|16"},
        .listed = {{"DAMAGE", 4}}},
    {.name = "Diposit",
        .table = "DIPOSIT",
        .ctrl = "4|4|4|4|4|2|6|1|6|1|1|4|6|6|1|6|4|4|4|6|5",
        .printCount = 17,
        .printRows = {"8|口座開設日|1|8|8|0|2|||0|8|0|0|9", "10|預入日通知|1|10|10|0|1|||0|0|13|12|14",
            "12|満期日通知|1|12|12|0|1|||0|0|-1|-1|17", "17|備考|1|17|17|1|1|||0|0|0|0|22"},
        .versioned = true},
    // With the password table.
    {.name = "Family",
        .table = "FAMILY",
        .ctrl = "4|4|2|3|6|1|6|4|3|3|4|4|4|4|4|4|6|1|6|4|6|1|6|4|4|5",
        .printCount = 24,
        .printRows = {"1|No|1|1|1|0|3|||0|0|0|0|1", "6|誕生日|1|6|6|0|1|||0|6|0|0|7",
            "7|誕生日通知|1|7|7|0|1|||0|0|-1|-1|8", "8|年齢|1|8|8|0|3|||0|0|0|0|9",
            "20|運転免許証期限|1|20|20|0|1|||0|22|0|0|23", "24|備考|1|24|24|1|1|||0|0|0|0|27"},
        .empty = {"PASSWORD"},
        .listed = {{"FAMILY", 4}, {"PASSWORD", 0}}},
    {.name = "Golf",
        .table = "GOLF",
        .ctrl = "2|7|7|1|4|4|4|4|4|4|4|5",
        .printCount = 13,
        .captions = {"No", "氏名", "期間(から)", "期間(まで)", "月日", "コンペ名称", "天候", "ゴルフ場", "IN",
            "OUT", "合計", "平均", "備考"},
        .empty = {"GOLF_COURCE", "PASSWORD"},
        .more = {{"SELECT * FROM GOLF_PRINT_CTRL WHERE JapaneseFieldName = '期間(まで)'",
            {"4|期間(まで)|1|4|4|0|2|||0|6|0|0|5"}}},
        .listed = {{"GOLF", 5}}},
    {.name = "Hospital",
        .table = "HOSPITAL_HISTORY",
        .ctrl = "2|4|4|4|4|1|4|5",
        .printCount = 9,
        .captions = {"No", "氏名", "病院", "電話番号", "郵便番号", "住所", "通院日付", "通院内容", "備考"},
        .empty = {"ILLNESS_HISTORY", "PASSWORD"},
        .more = {{"SELECT * FROM HOSPITAL_HISTORY_PRINT_CTRL WHERE JapaneseFieldName = '通院日付'",
            {"7|通院日付|1|7|7|0|2|||0|8|0|0|7"}}},
        .listed = {{"HOSPITAL_HISTORY", 4}, {"ILLNESS_HISTORY", 1}}},
    {.name = "Individual",
        .table = "INDIVIDUAL",
        .ctrl = "4|4|4|4|4|4|4|4|4|4|6|1|2|6|1|1|4|6|2|5",
        .printCount = 17,
        .printRows = {"12|契約日|1|12|12|0|2|||1|12|0|0|13", "15|通知|1|15|15|0|1|||0|0|18|17|19",
            "17|備考|1|17|17|1|1|||0|0|0|0|21"},
        .listed = {{"INDIVIDUAL", 4}}},
    {.name = "Jewellery",
        .table = "PROPERTY_PA",
        .ctrl = "4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|5",
        .printCount = 18,
        .printRows = {"6|購入日|1|6|6|0|2|美術品購入日|2|1|6|0|0|7", "7|購入価格|1|7|8|0|3|||0|0|0|0|8",
            "18|備考|1|18|18|1|1|||0|0|0|0|19"},
        .captions = {"No", "種別", "名称", "作者", "名義", "購入日", "購入価格", "時価", "評価額"},
        .listed = {{"PROPERTY_PA", 4}}},
    {.name = "Land",
        .table = "PROPERTY_PLACE",
        .ctrl = "2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5|4|5",
        .printCount = 25,
        .captions = {"No", "名義", "購入日", "購入価格", "時価"},
        .more
        = {{"SELECT JapaneseFieldName FROM PROPERTY_PLACE_PRINT_CTRL ORDER BY ID DESC LIMIT 1", {"備考"}},
            {"SELECT * FROM PROPERTY_PLACE_PRINT_CTRL WHERE JapaneseFieldName = '購入日'",
                {"3|購入日|1|3|3|0|2|||1|3|0|0|4"}},
            {"SELECT * FROM PROPERTY_PLACE_PRINT_CTRL WHERE JapaneseFieldName = '特記事項'",
                {"23|特記事項|1|23|23|1|1|||0|0|0|0|24"}}},
        .listed = {{"PROPERTY_PLACE", 4}}},
    {.name = "Life",
        .table = "LIFE",
        .ctrl = "4|4|4|4|4|4|4|4|2|2|4|6|1|6|6|1|6|5",
        .printCount = 17,
        .printRows = {"12|月支払額|1|12|12|0|3|||0|0|0|0|12", "13|効力満了日|1|13|13|0|2|||1|13|0|0|14",
            "14|効力満了日通知|1|14|14|0|1|||0|0|-1|-1|15", "17|備考|1|17|17|1|1|||0|0|0|0|19"},
        .listed = {{"LIFE", 4}}},
    {.name = "Loan",
        .table = "LOAN",
        .ctrl = "4|2|2|4|4|4|2|4|6|1|6|4|6|1|4|2|2|5",
        .printCount = 17,
        .printRows = {"10|借入日|1|10|10|0|1|||1|10|0|0|11", "13|完済日|1|13|13|0|1|||1|14|0|0|15"},
        .versioned = true},
    // The renewal fields answer to their names without the trailing blank.
    {.name = "Member",
        .table = "MEMBER",
        .ctrl = "4|4|2|4|6|1|6|1|1|4|6|5|5",
        .printCount = 10,
        .printRows
        = {"1|No|1|1|1|0|3|||0|0|0|0|1", "2|会員名称|1|2|2|0|1|||0|0|0|0|2", "3|所属名|1|3|3|0|1|||0|0|0|0|3",
            "4|氏名|1|4|4|0|1|||0|0|0|0|4", "5|番号|1|5|5|0|1|||0|0|0|0|5", "6|入会日|1|6|6|0|2|||1|6|0|0|7",
            "7|更新日|1|7|7|0|2|||1|8|0|0|9", "8|通知|1|8|8|0|1|||0|0|11|10|12",
            "9|内容|1|9|9|1|1|||0|0|0|0|13", "10|備考|1|10|10|1|1|||0|0|0|0|14"},
        .more = {{"SELECT UpdateDay, UpdateInterval FROM MEMBER_CTRL", {"1|4"}}},
        .listed = {{"MEMBER", 4}}},
    {.name = "OtherAssets",
        .table = "PROPERTY_ETC",
        .ctrl = "4|2|7|4|4|4|4|4|4|5",
        .printCount = 11,
        .printRows = {"4|購入日|1|4|4|0|2|||0|5|0|0|4", "11|備考|1|11|11|1|1|||0|0|0|0|12"},
        .captions = {"No", "名称", "名義", "購入日", "購入先", "購入先電話番号", "購入先郵便番号",
            "購入先住所", "購入価格", "時価", "備考"},
        .more = {{"SELECT PreciousName, Name, PurchaseDay, PurchasePlace, PTelNo, PPostNo, PAddress, "
                  "PurchaseMoney, CurrentPrice, Memo FROM PROPERTY_ETC_CTRL",
            {"4|2|7|4|4|4|4|4|4|5"}}},
        .listed = {{"PROPERTY_ETC", 4}}},
    {.name = "Qualification",
        .table = "QUALIFICATION",
        .ctrl = "4|2|4|6|1|6|1|1|4|6|2|5",
        .printCount = 9,
        .printRows = {"1|No|1|1|1|0|3|||0|0|0|0|1", "2|資格名称|1|2|2|0|1|||0|0|0|0|2",
            "3|氏名|1|3|3|0|1|||0|0|0|0|3", "4|番号|1|4|4|0|1|||0|0|0|0|4", "5|取得日|1|5|5|0|2|||1|5|0|0|6",
            "6|有効期限|1|6|6|0|2|||1|7|0|0|8", "7|通知|1|7|7|0|1|||0|0|10|9|11",
            "8|資格種類|1|8|8|0|1|||0|0|0|0|12", "9|備考|1|9|9|1|1|||0|0|0|0|13"},
        .listed = {{"QUALIFICATION", 4}}},
    {.name = "Shares",
        .table = "PROPERTY_SHARE",
        .ctrl = "2|6|1|4|4|4|4|4|4|4|5",
        .printCount = 11,
        .printRows = {"3|購入日|1|3|3|0|2|||1|3|0|0|4", "8|購入株数|1|8|8|0|3|||0|0|0|0|9",
            "11|備考|1|11|11|1|1|||0|0|0|0|12"},
        .captions = {"No", "名義", "購入日", "会社コード", "会社名", "単位株数", "購入時株価", "購入株数",
            "配当金", "時価", "備考"},
        .listed = {{"PROPERTY_SHARE", 4}}},
    {.name = "Vehicle",
        .table = "VEHICLE",
        .ctrl = "4|4|4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|6|1|6|1|6|6|1|6|1|6|5",
        .printCount = 26,
        .printRows = {"8|購入日|1|8|8|0|2|||1|8|0|0|9", "22|次回車検日通知|1|22|22|0|1|||0|0|-1|-1|25",
            "26|備考|1|26|26|1|1|||0|0|0|0|31"},
        .captions = {"前回車検日", "次回車検日", "次回車検日通知", "前回定期点検日", "次回定期点検日",
            "次回定期点検日通知", "備考"},
        .captionsFrom = 19,
        .listed = {{"VEHICLE", 4}}},
};

// Runs the test once for each entry of kCases, each named through byCaseName.
INSTANTIATE_TEST_SUITE_P(Genres, DefaultRows, ::testing::ValuesIn(kCases), hrb::test::byCaseName);

} // namespace
