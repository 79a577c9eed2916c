/*
 * Tests the postal dictionary against a small fixture of the published file and against files
 * written into a temporary program folder, and tests the dial-area table against its own fixture.
 * Each parameterized suite holds one named case per search. fixtureDictionary loads the fixture
 * afresh for each test and records a failure when it is not Ready.
 */
#include "platform/postal/PostalDictionary.h"
#include "platform/postal/DialAreaTable.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace hrb;
using namespace hrb::postal;

namespace {

// Fixtures are read from the source tree.
QString fixture(const QString &name)
{
    return hrb::test::sourcePath(QStringLiteral("platform/postal/tests/fixtures/")) + name;
}

std::shared_ptr<const PostalDictionary> fixtureDictionary()
{
    // load bypasses the process cache, so no test sees a dictionary left by another test.
    const auto loaded = PostalDictionary::load(fixture(PostalDictionary::fileName()));
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot return a value. Callers check the
    // pointer themselves.
    EXPECT_EQ(loaded.state, DictionaryState::Ready);
    return loaded.dictionary;
}

QStringList codes(const QList<PostalHit> &hits)
{
    QStringList out;
    for (const PostalHit &h : hits)
        out.append(h.postalCode);
    return out;
}

QStringList addresses(const QList<PostalHit> &hits)
{
    QStringList out;
    for (const PostalHit &h : hits)
        out.append(h.address);
    return out;
}

} // namespace

TEST(PostalDictionary, ReadsThePublishedCp932FileAndJoinsContinuedTowns)
{
    const auto dict = fixtureDictionary();
    ASSERT_TRUE(dict);
    // Twelve lines, one town continued over two of them.
    EXPECT_EQ(dict->size(), 11);

    // The fixture splits this town over two lines of one code. Both town columns come back joined
    // into one address, with the remark kept.
    const QList<PostalHit> continued = dict->searchPostalCode(u"0660005");
    ASSERT_EQ(continued.size(), 1);
    EXPECT_EQ(continued[0].address,
        QStringLiteral("北海道千歳市協和（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３）"));
}

struct CodeCase
{
    const char *name;
    const char16_t *code;
    QStringList addresses;
};

HRB_CASE_SUITE(PostalCodeSearch, CodeCase)

TEST_P(PostalCodeSearch, AnswersEveryEntryOfTheCode)
{
    const auto dict = fixtureDictionary();
    ASSERT_TRUE(dict);
    const QList<PostalHit> hits = dict->searchPostalCode(GetParam().code);
    // Comparing whole lists checks order and count. Each hit must also carry the code that was
    // searched.
    EXPECT_EQ(addresses(hits), GetParam().addresses);
    for (const PostalHit &h : hits)
        EXPECT_EQ(h.postalCode, QString::fromUtf16(GetParam().code));
}

// The city_wide and house_numbers cases expect nothing after the city, because townPart drops
// those phrases. The duplicate pair comes back as two hits in file order.
INSTANTIATE_TEST_SUITE_P(Fixture, PostalCodeSearch,
    testing::Values(
        CodeCase {"one_code_two_towns", u"0640941",
            {QStringLiteral("北海道札幌市中央区旭ケ丘"), QStringLiteral("北海道札幌市中央区円山西町")}},
        CodeCase {"remark_kept_for_the_caller", u"1000005",
            {QStringLiteral("東京都千代田区丸の内（次のビルを除く）")}},
        CodeCase {"city_wide_entry_has_no_town", u"1000000", {QStringLiteral("東京都千代田区")}},
        CodeCase {"house_numbers_follow_the_town", u"9693100", {QStringLiteral("福島県耶麻郡猪苗代町")}},
        CodeCase {"duplicate_pair_both_returned", u"4530002",
            {QStringLiteral("愛知県名古屋市中村区名駅（次のビルを除く）"),
                QStringLiteral("愛知県名古屋市中村区名駅（その他）")}},
        CodeCase {"unknown_code", u"9999999", {}}),
    hrb::test::byCaseName);

struct AddressCase
{
    const char *name;
    QString key;
    QStringList codes;
};

HRB_CASE_SUITE(PostalAddressSearch, AddressCase)

TEST_P(PostalAddressSearch, FindsTheCodesOfTheAddress)
{
    const auto dict = fixtureDictionary();
    ASSERT_TRUE(dict);
    // Comparing whole code lists checks both the order and the count of hits.
    EXPECT_EQ(codes(dict->searchAddress(GetParam().key)), GetParam().codes);
}

// The full address falls back to its longest whole address, 1000005, while the partial one lists
// every entry under it. The remark case reaches 0660005 by the fallback, since its address is
// matched without "（…）". The blank and half-width case folds to "大阪府大阪市北区梅田" and then falls back.
// The city's two hits keep file order because hits sorts by position, not by folded form.
INSTANTIATE_TEST_SUITE_P(Fixture, PostalAddressSearch,
    testing::Values(AddressCase {"full_address_takes_the_most_specific_town",
                        QStringLiteral("東京都千代田区丸の内１－２－３"), {QStringLiteral("1000005")}},
        AddressCase {"partial_address_lists_every_town_under_it", QStringLiteral("東京都千代田区丸の内"),
            {QStringLiteral("1000005"), QStringLiteral("1006690")}},
        AddressCase {"city_lists_its_towns_in_file_order", QStringLiteral("北海道札幌市中央区"),
            {QStringLiteral("0640941"), QStringLiteral("0640941")}},
        AddressCase {"half_width_digits_and_blanks", QStringLiteral("大阪府 大阪市北区梅田1-2-3"),
            {QStringLiteral("5300001")}},
        AddressCase {"remark_is_not_part_of_the_address", QStringLiteral("北海道千歳市協和８８－２"),
            {QStringLiteral("0660005")}},
        AddressCase {"unknown_address", QStringLiteral("沖縄県那覇市"), {}},
        AddressCase {"empty_key", QString(), {}}),
    hrb::test::byCaseName);

TEST(PostalDictionary, MissingAndUnreadableFilesAreTold)
{
    test::TempProgramFolder folder;
    EXPECT_EQ(PostalDictionary::load(folder.filePath(QStringLiteral("data/KEN_ALL.CSV"))).state,
        DictionaryState::Missing);
    // These bytes contain no line of 15 fields, so the file exists yet reads as Unreadable rather
    // than Missing.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/KEN_ALL.CSV"), "PK\x03\x04 not a csv file\n"));
    EXPECT_EQ(PostalDictionary::load(folder.filePath(QStringLiteral("data/KEN_ALL.CSV"))).state,
        DictionaryState::Unreadable);
}

TEST(PostalDictionary, SharedCopyIsReadOnceAndAgainWhenTheFileChanges)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("data/KEN_ALL.CSV"));
    // A single valid line, written as UTF-8.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/KEN_ALL.CSV"),
        QStringLiteral("27127,\"530  "
                       "\",\"5300001\",\"ｵｵｻｶﾌ\",\"ｵｵｻｶｼｷﾀｸ\",\"ｳﾒﾀﾞ\",\"大阪府\",\"大阪市北区\",\"梅田\",0,"
                       "0,1,0,0,0\r\n")
            .toUtf8()));
    const auto first = PostalDictionary::shared(path);
    ASSERT_EQ(first.state, DictionaryState::Ready);
    // The same pointer both times, since an unchanged size and time cause no reload.
    EXPECT_EQ(first.dictionary, PostalDictionary::shared(path).dictionary);
    EXPECT_EQ(first.dictionary->searchPostalCode(u"5300001").size(), 1);

    ASSERT_TRUE(QFile::remove(path));
    // Removing the file also drops its cache slot.
    EXPECT_EQ(PostalDictionary::shared(path).state, DictionaryState::Missing);
    // With its slot gone, the copied fixture is read anew, and it holds 11 entries rather than 1.
    ASSERT_TRUE(QFile::copy(fixture(PostalDictionary::fileName()), path));
    const auto again = PostalDictionary::shared(path);
    ASSERT_EQ(again.state, DictionaryState::Ready);
    EXPECT_EQ(again.dictionary->size(), 11);
}

TEST(DialAreaTable, AnswersTheAreasOfASixDigitPrefix)
{
    const auto table = DialAreaTable::load(fixture(DialAreaTable::fileName()));
    ASSERT_TRUE(table);
    // A prefix shared by two areas gives both, in file order. An unknown prefix gives an empty
    // list, and a missing file gives nullopt.
    EXPECT_EQ(table->search(u"033211"), QStringList {QStringLiteral("東京都千代田区")});
    EXPECT_EQ(table->search(u"052123"),
        (QStringList {QStringLiteral("愛知県名古屋市中村区"), QStringLiteral("愛知県名古屋市西区")}));
    EXPECT_TRUE(table->search(u"099999").isEmpty());
    EXPECT_FALSE(DialAreaTable::load(fixture(QStringLiteral("no-such-file.csv"))));
}
