/*
 * Tests the record-conversion steps that copy rows from an in-memory earlier-release file into a
 * data file. Each test's data file is copied from a template that holds every genre's tables and
 * is built once. A step number selects which earlier tables are converted. Marker rows show which
 * source column reaches which field, and other tests cover derived records, byte-length cuts of
 * Shift-JIS texts, progress reports and whole-step rollback on failure. A last suite checks the
 * text form values take on their way into the database.
 */
#include "converter/RecordSteps.h"
#include "converter/GenreTables.h"

#include "ConvFixture.h"
#include "EarlierTables.h"
#include "FakeEarlierFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/PrintText.h"
#include "platform/text/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using convtest::ConvFixture;
using convtest::earlierTable;
using convtest::FakeEarlierFile;
using hrb::conv::JetTable;
using hrb::conv::JetType;

// A row whose every value tells its column: texts "t<c>", memos "m<c>",
// dates the first of January of 2000 + c, money c000.5, whole numbers c × 11,
// fractions c + 0.5, Booleans true; the ID (column 0) is 7.
std::vector<QVariant> markerRow(const JetTable &table)
{
    std::vector<QVariant> row;
    for (int c = 0; c < int(table.columns.size()); ++c) {
        // Column 0 is taken as the ID whatever its type, so every converted record gets ID 7
        // unless a test overwrites it.
        if (c == 0) {
            row.emplace_back(qint64(7));
            continue;
        }
        switch (table.columns[size_t(c)].type) {
        case JetType::Text:
            row.emplace_back(QStringLiteral("t%1").arg(c));
            break;
        case JetType::Memo:
            row.emplace_back(QStringLiteral("m%1").arg(c));
            break;
        case JetType::DateTime:
            row.emplace_back(convtest::day(2000 + c, 1, 1));
            break;
        case JetType::Currency:
            // Currency is held in ten-thousandths. c × 10,000,000 + 5,000 reads as c000.5: column
            // 6 gives 60,005,000, shown as 6000.5.
            row.emplace_back(qint64(c) * 1000 * 10000 + 5000);
            break;
        case JetType::Single:
        case JetType::Double:
            row.emplace_back(c + 0.5);
            break;
        case JetType::Boolean:
            row.emplace_back(true);
            break;
        // Byte, Integer, Long and any type not named above get c × 11, for example 55 for column
        // 5.
        default:
            row.emplace_back(qint64(c) * 11);
            break;
        }
    }
    return row;
}

class RecordSteps : public ConvFixture
{
protected:
    void SetUp() override
    {
        ConvFixture::SetUp();
        work = folder.filePath(QStringLiteral("work.hrb"));
        // Each test works on its own copy of the template, so one test's conversions never reach
        // another. If the template build failed, the path is empty and this copy fails.
        ASSERT_TRUE(QFile::copy(templateFile(), work));
        // The copy may carry over the template's permissions, so owner read-write is set to let
        // the conversion write to it.
        QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Every earlier table starts present but without rows. A step sees only rows a test adds,
        // and a missing table occurs only when a case erases its entry.
        for (const convtest::OldTable &t : convtest::earlierTables())
            earlier.tables[QString::fromLatin1(t.name)] = convtest::emptyTable(t);
    }

    // One data file with every genre's tables, made once for all tests.
    QString templateFile()
    {
        // Static state shares one template across all tests. If building fails, made stays empty
        // and the next test tries again.
        static QString made;
        static QTemporaryDir dir;
        if (made.isEmpty()) {
            const QString path = dir.filePath(QStringLiteral("tables.hrb"));
            if (newDataFile(path)
                && hrb::conv::createAllTables(path, QString::fromLatin1(convtest::kPassword)).isEmpty())
                made = path;
        }
        return made;
    }

    // operator[] creates an empty table for an unknown name, so a misspelt name gives a table
    // without columns and an empty marker row.
    JetTable &table(const char *name) { return earlier.tables[QString::fromLatin1(name)]; }

    void addMarkerRow(const char *name)
    {
        JetTable &t = table(name);
        t.rows.push_back(markerRow(t));
    }

    bool run(int step)
    {
        // Error and progress are reset on each call, so a second run in one test sees only its own
        // reports, as the progress test relies on.
        error.clear();
        positions.clear();
        return hrb::conv::convertRecords(
            step, earlier, work, QString::fromLatin1(convtest::kPassword),
            [this](int p) { positions.append(p); }, &error);
    }

    // Every row of a query, its texts joined with "|".
    QStringList rows(const QString &sql) { return joinedRows(work, sql); }

    QString work;
    FakeEarlierFile earlier;
    QString error;
    QList<int> positions;
};

// One step's mapping: the step number, the earlier table rows are taken from, the new table
// checked, and the expected record.
struct MappingCase
{
    const char *name;
    int step;
    const char *from;
    const char *to;
    const char *expected; // SELECT * of the new record
};
HRB_CASE_FIXTURE(StepMapping, RecordSteps, MappingCase)

TEST_P(StepMapping, CarriesEveryColumnToItsField)
{
    const MappingCase &c = GetParam();
    addMarkerRow(c.from);
    ASSERT_TRUE(run(c.step)) << error.toStdString();
    const QString to = QString::fromLatin1(c.to);
    // The whole table is compared with a single expected row, so one earlier row must give exactly
    // one new record.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ") + to), QStringList {QString::fromUtf8(c.expected)});
    // The old ID is kept, and the sort row points at it.
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM %1_SORT").arg(to)), QStringList {"7"});
}

// To read an expected row, t<c> and m<c> name the source column c, a date in 2000 + c names column
// c, and c000.5 is money from column c. In ACCOUNT, 2006/01/01 is column 6's date and m7 is column
// 7's memo.
INSTANTIATE_TEST_SUITE_P(EveryStep, StepMapping,
    testing::Values(MappingCase {"account_with_balance_zero", 2, "ACCOUNT", "ACCOUNT",
                        "7|t1|t2|t3|t4|t5|1|2006/01/01|0|m7"},
        MappingCase {"deposit_date_twice_no_recurrence", 3, "DIPOSIT", "DIPOSIT",
            "7|t1|t2|t3|t4|5000.5|t6|1|2007/01/01|1|2008/01/01|2008/01/01|0|1|1|2009/01/"
            "01|1|t10|1.150000e+001|"
            "t12|1|m14"},
        MappingCase {"autopull_without_date_or_notice", 4, "AUTOPULL", "AUTOPULL",
            "7|t2|t3|t4|t5||t1|0|||0|0|7000.5|m8"},
        MappingCase {"life", 5, "LIFE", "LIFE",
            "7|t1|t2|||t3|t4|t5|t6|t7|t8|9000.5|1|2010/01/01|1|1|2011/01/01|1|m12"},
        MappingCase {"pension_recipient_in_field_ending_in_blank", 6, "INDIVIDUAL", "INDIVIDUAL",
            "7|t1|t2|t3|||t4|t5|6000.5|7000.5|8000.5|1|2009/01/01|t10|1|2011/01/01|2011/01/01|0|1|t12|m13"},
        MappingCase {
            "damage_without_dates", 7, "DAMAGE", "DAMAGE", "7|t1|t2|||t3|1||1||1||m5|t6|t7|8000.5|m10"},
        MappingCase {"diary_from_history", 8, "HISTORY", "DIALY", "7|1|2001/01/01|1|||m4|m5"},
        MappingCase {"vehicle_price_in_field_ending_in_blank", 9, "VEHICLE", "VEHICLE",
            "7|t1|t2|t3|t4|t5|t6|1|2007/01/01|8000.5|t9|t10|t11||||||||1|2012/01/01|1|2013/01/01|1|1|"
            "2014/01/01|1|2015/01/01|1|m16"},
        MappingCase {"building", 10, "PROPERTY_BUILDING", "PROPERTY_BUILDING",
            "7|t1|1|2002/01/01|3000.5|0|||t4|||||5.500000e+000|t6|77|8.500000e+000|9.500000e+000|t10|11000.5|"
            "m12"},
        MappingCase {"land", 11, "PROPERTY_PLACE", "PROPERTY_PLACE",
            "7|t1|1|2002/01/01|5000.5|0|||t3|||||4.500000e+000|t6|t7|8.500000e+000|9.500000e+000|t10|t11|t12|"
            "1.350000e+001|1.450000e+001|m15|16000.5|m17"},
        MappingCase {"shares", 12, "PROPERTY_SHARE", "PROPERTY_SHARE",
            "7|t1|1|2002/01/01|t3|t4|55|6000.5|77|8000.5|0|m9"},
        MappingCase {"bonds", 13, "PROPERTY_CLAIM", "PROPERTY_CLAIM",
            "7|t1|1|2002/01/01|t3|1|2004/01/01|t5|6000.5|0|m7"},
        MappingCase {"loan", 15, "LOAN", "LOAN",
            "7|t1|t2|t3|t4|5000.5|t6|t7|8000.5|1|2009/01/01|1|10000.5|1|2011/01/"
            "01|1.250000e+001|t13|t14|m15"}),
    hrb::test::byCaseName);

TEST_F(RecordSteps, FamilyMemberBringsCardsHospitalRecordAndIllnessHistory)
{
    addMarkerRow("FAMILY");
    addMarkerRow("ILLNESS_HISTORY");
    ASSERT_TRUE(run(1)) << error.toStdString();
    // FAMILY columns 13 to 18 are absent from the member record, since they become the three cards
    // below. 2004/01/01 and 55 come from columns 4 and 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM FAMILY")),
        QStringList {
            "7|t1|t2|t3|t6|1|2004/01/01|1|55|t7|申||||t8|t9|t10|1|2011/01/01|1|t19|1|2020/01/01|1||t12|m21"});
    // Card rows are numbered from 1 and each carries the member's name t1. Each takes one pair of
    // columns: 13 and 14, then 15 and 16, then 17 and 18.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM CREDITCARD")),
        (QStringList {"1|t1||t13||0|0||0|t14||||||0|", "2|t1||t15||0|0||0|t16||||||0|",
            "3|t1||t17||0|0||0|t18||||||0|"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM HOSPITAL_HISTORY")), QStringList {"7|t1||||"});
    // Illness history keeps its own row, from its ID 7 through its memo column 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ILLNESS_HISTORY")), QStringList {"7|11|2002/01/01|1|t3|m4"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM FAMILY_SORT")), QStringList {"7"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM HOSPITAL_HISTORY_SORT")), QStringList {"7"});
}

TEST_F(RecordSteps, CardsAreNumberedInPersonOrderAlsoWithoutCards)
{
    JetTable &family = table("FAMILY");
    // The IDs are out of order, so the test can tell storage by ID apart from the sort table,
    // which follows the earlier row order.
    for (qint64 id : {30, 10, 20}) {
        std::vector<QVariant> row = markerRow(family);
        row[0] = id;
        row[1] = QStringLiteral("人%1").arg(id);
        // Person 10 has all card columns null yet still gets three cards, so every person takes
        // three card numbers.
        if (id == 10) {
            for (int c = 13; c <= 18; ++c)
                row[size_t(c)] = QVariant();
        }
        family.rows.push_back(row);
    }
    // An illness row of nobody is copied all the same.
    JetTable &illness = table("ILLNESS_HISTORY");
    illness.rows.push_back({qint64(99), qint64(1), QVariant(), QStringLiteral("風邪"), QVariant()});

    ASSERT_TRUE(run(1)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM FAMILY ORDER BY ID")), (QStringList {"10", "20", "30"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM FAMILY_SORT ORDER BY DataID")),
        (QStringList {"30", "10", "20"}));
    // Nine cards are numbered in earlier row order: person 30 gets 1 to 3, person 10 gets 4 to 6
    // and person 20 gets 7 to 9.
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM CREDITCARD_SORT ORDER BY DataID")),
        (QStringList {"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ID, Name, CompanyName, CardNo, PayLimit FROM CREDITCARD WHERE ID BETWEEN 3 AND 6")),
        (QStringList {"3|人30|t17|t18|0", "4|人10|||0", "5|人10|||0", "6|人10|||0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Name FROM HOSPITAL_HISTORY ORDER BY ID")),
        (QStringList {"10|人10", "20|人20", "30|人30"}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ID, IllnessHistory FROM ILLNESS_HISTORY")), QStringList {"99|風邪"});
}

struct CutCase
{
    const char *name;
    QString company;
    int bytes; // of the card's company name
};
HRB_CASE_FIXTURE(CardCompanyCut, RecordSteps, CutCase)

TEST_P(CardCompanyCut, KeepsWholeCharactersUpToFiftyBytes)
{
    std::vector<QVariant> row = markerRow(table("FAMILY"));
    // Column 13 holds the first card's company name, as the mapping test above shows.
    row[13] = GetParam().company;
    table("FAMILY").rows.push_back(row);
    ASSERT_TRUE(run(1)) << error.toStdString();
    const QString stored = rows(QStringLiteral("SELECT CompanyName FROM CREDITCARD WHERE ID = 1")).value(0);
    // The stored text is measured in Shift-JIS bytes. startsWith shows it is a prefix of the
    // input, not a changed text.
    EXPECT_EQ(hrb::sjisLength(stored), GetParam().bytes);
    EXPECT_TRUE(GetParam().company.startsWith(stored));
}

// Full-width characters count two bytes and half-width kana one. 49 A's plus 株式 keep 49 bytes,
// since 株 would end at byte 51.
INSTANTIATE_TEST_SUITE_P(Bytes, CardCompanyCut,
    testing::Values(CutCase {"sixty_single_byte", QString(60, u'A'), 50},
        CutCase {"exactly_fifty_single_byte_stays_whole", QString(50, u'A'), 50},
        CutCase {"thirty_full_width", QString(30, u'株'), 50},
        CutCase {"full_width_across_the_limit_goes_whole", QString(49, u'A') + QStringLiteral("株式"), 49},
        CutCase {"half_width_kana_count_one", QString(55, u'ｶ'), 50},
        CutCase {"short_stays", QStringLiteral("ＶＩＳＡ"), 8}),
    hrb::test::byCaseName);

TEST_F(RecordSteps, AddressesAreCutToOneHundredBytesOnACharacterBoundary)
{
    std::vector<QVariant> row = markerRow(table("LIFE"));
    row[3] = QString(QStringLiteral("A") + QString(60, u'東')); // 121 bytes
    table("LIFE").rows.push_back(row);
    ASSERT_TRUE(run(5)) << error.toStdString();
    // One byte plus 49 × 2 gives 99; a 50th two-byte character would reach 101, so it is dropped.
    EXPECT_EQ(rows(QStringLiteral("SELECT Address FROM LIFE")),
        QStringList {QStringLiteral("A") + QString(49, u'東')});
}

TEST_F(RecordSteps, TwelveZodiacOfTheBirthYear)
{
    // 1899 lies before 1900. Since 2004 − 1899 is 105, nine past whole twelve-year cycles, its
    // sign is nine before 申, which is 亥.
    for (int year : {2004, 1990, 1899}) {
        std::vector<QVariant> row = markerRow(table("FAMILY"));
        row[0] = qint64(year);
        row[4] = convtest::day(year, 6, 1);
        table("FAMILY").rows.push_back(row);
    }
    // A member without a birthday gets an empty zodiac rather than a failure.
    std::vector<QVariant> noBirthday = markerRow(table("FAMILY"));
    noBirthday[0] = qint64(1);
    noBirthday[4] = QVariant();
    table("FAMILY").rows.push_back(noBirthday);
    ASSERT_TRUE(run(1)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, TwelveZodiac FROM FAMILY ORDER BY ID")),
        (QStringList {"1|", "1899|亥", "1990|午", "2004|申"}));
}

TEST_F(RecordSteps, JewelleryAndArtAreNumberedAfreshPreciousFirst)
{
    JetTable &precious = table("PROPERTY_PRECIOUS");
    JetTable &art = table("PROPERTY_ART");
    // 35 two-byte characters are 70 bytes, over the 50 bytes precious items keep for their place.
    const QString seventy = QString(35, u'銀');
    for (qint64 id : {500, 400}) {
        std::vector<QVariant> row = markerRow(precious);
        row[0] = id;
        row[2] = QStringLiteral("宝%1").arg(id);
        row[5] = seventy;
        precious.rows.push_back(row);
    }
    for (qint64 id : {9, 8, 7}) {
        std::vector<QVariant> row = markerRow(art);
        row[0] = id;
        row[1] = QStringLiteral("絵%1").arg(id);
        row[6] = seventy;
        art.rows.push_back(row);
    }
    // Step 14 merges both tables into PROPERTY_PA with new IDs from 1: precious items first in row
    // order, then art. The old IDs 500, 400, 9, 8 and 7 are dropped.
    ASSERT_TRUE(run(14)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, ArtName FROM PROPERTY_PA ORDER BY ID")),
        (QStringList {"1|宝500", "2|宝400", "3|絵9", "4|絵8", "5|絵7"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SortIndex FROM PROPERTY_PA_SORT ORDER BY DataID")),
        (QStringList {"1", "2", "3", "4", "5"}));
    // Five records give steps of 20, so progress counts both source tables as one run.
    EXPECT_EQ(positions, (QList<int> {0, 20, 40, 60, 80, 100}));
    // Precious items' places are cut to 50 bytes, works of art keep theirs.
    EXPECT_EQ(rows(QStringLiteral("SELECT PurchasePlace FROM PROPERTY_PA WHERE ID IN (1, 3) ORDER BY ID")),
        (QStringList {QString(25, u'銀'), seventy}));
    // The two sources fill the same fields from different columns: ArtName comes from column 2 of
    // a precious item but column 1 of a work of art.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PROPERTY_PA WHERE ID = 1")),
        QStringList {QStringLiteral("1|t1|宝500||t3|1|2004/01/01|6000.5|0|7000.5|%1||||t8||||m9")
                         .arg(QString(25, u'銀'))});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PROPERTY_PA WHERE ID = 3")),
        QStringList {
            QStringLiteral("3|t5|絵9|t2|t3|1|2004/01/01|7000.5|0|8000.5|%1||||m9||||m10").arg(seventy)});
}

TEST_F(RecordSteps, ProgressMovesPerRecordAndEndsFull)
{
    for (int i = 0; i < 4; ++i) {
        std::vector<QVariant> row = markerRow(table("ACCOUNT"));
        row[0] = qint64(i + 1);
        table("ACCOUNT").rows.push_back(row);
    }
    ASSERT_TRUE(run(2)) << error.toStdString();
    // Four records give 0, 25, 50, 75 and 100: one report before the first record and one after
    // each.
    EXPECT_EQ(positions, (QList<int> {0, 25, 50, 75, 100}));

    // An empty table: the bar jumps to the end and the step succeeds.
    ASSERT_TRUE(run(3)) << error.toStdString();
    EXPECT_EQ(positions, QList<int> {100});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DIPOSIT")), QStringList());
}

// A failing step. spoil breaks one thing in otherwise valid input after the marker rows are added.
struct FailureCase
{
    const char *name;
    int step;
    std::function<void(FakeEarlierFile &)> spoil;
    const char *untouched; // a new table that must stay empty
};
HRB_CASE_FIXTURE(StepFailure, RecordSteps, FailureCase)

TEST_P(StepFailure, WritesNothingOfTheStep)
{
    // Marker rows fill the tables of steps 1, 2 and 14, so a failing step has rows it could have
    // written.
    for (const char *t : {"FAMILY", "ILLNESS_HISTORY", "ACCOUNT", "PROPERTY_PRECIOUS", "PROPERTY_ART"})
        addMarkerRow(t);
    GetParam().spoil(earlier);
    EXPECT_FALSE(run(GetParam().step));
    EXPECT_FALSE(error.isEmpty());
    // An empty target table shows the step's writes were undone as a whole, not merely stopped.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(GetParam().untouched)), QStringList());
}

// The table must have rows; every case runs after the marker rows are added.
std::vector<QVariant> &firstRow(FakeEarlierFile &f, const char *table)
{
    return f.tables[QString::fromLatin1(table)].rows.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, StepFailure,
    testing::Values(FailureCase {"missing_table", 2,
                        [](FakeEarlierFile &f) { f.tables.erase(QStringLiteral("ACCOUNT")); }, "ACCOUNT"},
        FailureCase {"missing_illness_history_fails_family", 1,
            [](FakeEarlierFile &f) { f.tables.erase(QStringLiteral("ILLNESS_HISTORY")); }, "CREDITCARD"},
        FailureCase {"missing_art_fails_before_precious_items", 14,
            [](FakeEarlierFile &f) { f.tables.erase(QStringLiteral("PROPERTY_ART")); }, "PROPERTY_PA"},
        FailureCase {"table_with_too_few_columns", 2,
            [](FakeEarlierFile &f) {
                // Dropping the last column together with its value keeps row and columns matching,
                // so only the column count is wrong.
                JetTable &t = f.tables[QStringLiteral("ACCOUNT")];
                t.columns.pop_back();
                t.rows.front().pop_back();
            },
            "ACCOUNT"},
        FailureCase {"text_too_long_for_its_field_in_a_later_row", 1,
            [](FakeEarlierFile &f) {
                // A second FAMILY row with ID 8 fails after the first was written, so rollback
                // must also remove the earlier records.
                std::vector<QVariant> second = firstRow(f, "FAMILY");
                second[0] = qint64(8);
                second[1] = QString(51, u'x');
                f.tables[QStringLiteral("FAMILY")].rows.push_back(second);
            },
            "HOSPITAL_HISTORY"},
        FailureCase {"no_number_for_a_number_field", 1,
            [](FakeEarlierFile &f) {
                JetTable &t = f.tables[QStringLiteral("FAMILY")];
                // Column 5 is retyped as Text holding a word, which the step must reject rather
                // than store.
                t.columns[5].type = JetType::Text;
                t.rows.front()[5] = QStringLiteral("二十歳");
            },
            "FAMILY"},
        FailureCase {"illness_row_failing_undoes_the_family_members", 1,
            [](FakeEarlierFile &f) { firstRow(f, "ILLNESS_HISTORY")[3] = QString(60, u'x'); }, "FAMILY"}),
    hrb::test::byCaseName);

// An input value, the column type it is written under, and the text expected for it.
struct ValueCase
{
    const char *name;
    QVariant value;
    JetType type;
    const char *text;
};
HRB_CASE_SUITE(ValueText, ValueCase)

TEST_P(ValueText, TravelsInTheDatabaseLibrarysForm)
{
    EXPECT_EQ(hrb::conv::valueText(GetParam().value, GetParam().type), QString::fromUtf8(GetParam().text));
}

// Currency is in ten-thousandths, so -15000 gives -1.5. Single uses a mantissa with a three-digit
// exponent, and dates keep only the day even when a time is given.
INSTANTIATE_TEST_SUITE_P(Types, ValueText,
    testing::Values(ValueCase {"null", QVariant(), JetType::Long, ""},
        ValueCase {"boolean", true, JetType::Boolean, "1"},
        ValueCase {"byte_in_decimal", qint64(255), JetType::Byte, "255"},
        ValueCase {"integer_lowest", qint64(-32768), JetType::Integer, "-32768"},
        ValueCase {"long_highest", qint64(2147483647), JetType::Long, "2147483647"},
        ValueCase {"currency_fraction", qint64(12345678), JetType::Currency, "1234.5678"},
        ValueCase {"currency_negative", qint64(-15000), JetType::Currency, "-1.5"},
        ValueCase {"single", 0.25, JetType::Single, "2.500000e-001"},
        ValueCase {"date_meiji", convtest::day(1868, 10, 23), JetType::DateTime, "1868/10/23"},
        ValueCase {"date_with_time_keeps_the_day", QDateTime(QDate(1899, 12, 29), QTime(23, 59)),
            JetType::DateTime, "1899/12/29"},
        ValueCase {"date_last", convtest::day(9999, 12, 31), JetType::DateTime, "9999/12/31"},
        ValueCase {"text", QStringLiteral("①㈱～"), JetType::Text, "①㈱～"}),
    hrb::test::byCaseName);

} // namespace
