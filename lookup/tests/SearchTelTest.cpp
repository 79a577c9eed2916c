/*
 * Exercises CHrbSearchTel::SearchData. It answers from a telephone directory found under the
 * TelDirectory roots or, without one, from the area of the dial prefix, and it rewrites the
 * number, address and name. The search helper makes one call and gathers the code, the count and
 * the three texts; useDirectory points the settings at the fixture directory. Failure cases check
 * that the caller's texts come back unchanged and that no list is offered. NothingFoundText is
 * checked against which data files are missing.
 */
#include "LookupTestFolder.h"

#include "lookup/dic/HrbSearchTel.h"
#include "platform/testing/CaseName.h"

#include <QDir>

#include <gtest/gtest.h>

using hrb::dic::SearchResultList;
using hrb::test::LookupTestFolder;

namespace {

struct TelOutcome
{
    long result = 0;
    long count = -99;
    QString tel, address, name;
};

// count starts at TelOutcome's -99 so a case can see that SearchData left it unwritten. The texts
// are copied out after the call because SearchData rewrites them in place.
TelOutcome search(int bList, QString tel, QString address = QString(), QString name = QString())
{
    TelOutcome out;
    out.result = CHrbSearchTel(bList).SearchData(tel, address, name, out.count);
    out.tel = tel;
    out.address = address;
    out.name = name;
    return out;
}

void useDirectory(const LookupTestFolder &folder)
{
    // The first root holds no directory: the search goes on to the next.
    folder.setIni(QStringLiteral("TelDirectory"), QStringLiteral("Root1"),
        folder.folder().filePath(QStringLiteral("nothing-here")));
    // Root2 points at the fixtures folder, where the directory tests find their entries.
    folder.setIni(QStringLiteral("TelDirectory"), QStringLiteral("Root2"), LookupTestFolder::fixtures());
}

} // namespace

TEST(TelSearch, DirectoryEntryFillsNumberAddressAndName)
{
    LookupTestFolder folder;
    useDirectory(folder);
    // The full-width digits and dashes come back as "03-3211-0001", and the typed "東京" is replaced
    // by the entry's full address.
    const TelOutcome out = search(0, QStringLiteral("０３－３２１１－０００１"), QStringLiteral("東京"));
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.tel, QStringLiteral("03-3211-0001"));
    EXPECT_EQ(out.address, QStringLiteral("東京都千代田区丸の内１－１－１"));
    EXPECT_EQ(out.name, QStringLiteral("丸の内商事"));
}

TEST(TelSearch, SeveralDirectoryEntriesAreListedOrRefusedInSingleMode)
{
    LookupTestFolder folder;
    useDirectory(folder);
    // The chooser takes row 2, the third of the three entries; that entry's number comes back in
    // its own form, "(06)6345-0000".
    folder.answer = 2;
    const TelOutcome listed = search(1, QStringLiteral("06-6345-0000"));
    EXPECT_EQ(listed.result, 0);
    EXPECT_EQ(listed.count, 3);
    ASSERT_EQ(folder.offered.size(), 1);
    EXPECT_EQ(folder.offered[0].form, SearchResultList::Form::Telephone);
    EXPECT_EQ(folder.offered[0].names.size(), 3);
    EXPECT_EQ(listed.tel, QStringLiteral("(06)6345-0000"));
    EXPECT_EQ(listed.name, QStringLiteral("梅田医院"));

    // Several entries in single mode are refused like several postal hits.
    const TelOutcome single = search(0, QStringLiteral("06-6345-0000"), QStringLiteral("大阪"));
    // -3 with a count of 3, and the number and address stay as typed.
    EXPECT_EQ(single.result, -3);
    EXPECT_EQ(single.count, 3);
    EXPECT_EQ(single.tel, QStringLiteral("06-6345-0000"));
    EXPECT_EQ(single.address, QStringLiteral("大阪"));

    // -1 cancels: the search returns -4 and the number stays as typed.
    folder.answer = -1;
    const TelOutcome cancelled = search(1, QStringLiteral("06-6345-0000"));
    EXPECT_EQ(cancelled.result, -4);
    EXPECT_EQ(cancelled.tel, QStringLiteral("06-6345-0000"));
}

TEST(TelSearch, WithoutDirectoryTheAreaOfTheDialPrefixAnswers)
{
    LookupTestFolder folder;
    // 011 maps to a single area, so even in list mode nothing is offered and the name stays empty.
    const TelOutcome out = search(1, QStringLiteral("011-222-3333"));
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.tel, QStringLiteral("011-222-3333"));
    EXPECT_EQ(out.address, QStringLiteral("北海道札幌市中央区"));
    EXPECT_EQ(out.name, QString());
    EXPECT_TRUE(folder.offered.isEmpty());

    // 052 maps to two areas, so single mode refuses with -3 and a count of 2.
    const TelOutcome twoAreas = search(0, QStringLiteral("052-123-4567"));
    EXPECT_EQ(twoAreas.result, -3);
    EXPECT_EQ(twoAreas.count, 2);
}

// A search that must fail: whether the folder has its data files, the texts typed, and the code
// and count expected.
struct FailureCase
{
    const char *name;
    bool withDictionary;
    QString tel;
    QString address;
    long result;
    long count;
};

HRB_CASE_SUITE(TelSearchFailure, FailureCase)

TEST_P(TelSearchFailure, AnswersTheCodeAndLeavesTheCallersTexts)
{
    LookupTestFolder folder(GetParam().withDictionary);
    // A name is passed in so the case can check that it comes back untouched.
    const TelOutcome out = search(1, GetParam().tel, GetParam().address, QStringLiteral("名前"));
    EXPECT_EQ(out.result, GetParam().result);
    EXPECT_EQ(out.count, GetParam().count);
    EXPECT_EQ(out.tel, GetParam().tel);
    EXPECT_EQ(out.address, GetParam().address);
    EXPECT_EQ(out.name, QStringLiteral("名前"));
    EXPECT_TRUE(folder.offered.isEmpty());
}

// The first six digits must be digits: "03-32a1-0001" and "03-321" fail with -17, and count is
// never written. An unknown 099 prefix answers -2 with count 0; without the dial table the answer
// is -2 with -18 in count.
INSTANTIATE_TEST_SUITE_P(Fixture, TelSearchFailure,
    testing::Values(
        FailureCase {"letter_among_first_six", true, QStringLiteral("03-32a1-0001"), QString(), -17, -99},
        FailureCase {"fewer_than_six_digits", true, QStringLiteral("03-321"), QString(), -17, -99},
        FailureCase {"only_an_address", true, QString(), QStringLiteral("東京都"), -17, -99},
        FailureCase {"unknown_prefix", true, QStringLiteral("099-999-9999"), QString(), -2, 0},
        FailureCase {"no_dial_table", false, QStringLiteral("03-3211-0001"), QString(), -2, -18}),
    hrb::test::byCaseName);

// With no dial table the card says which file is missing and where it goes,
// and that no telephone directory is there either.
TEST(TelSearch, NothingFoundTextNamesTheMissingFiles)
{
    LookupTestFolder folder(false);
    const QString dataFolder = QDir::toNativeSeparators(folder.folder().dataFolder());
    const QString missing = CHrbSearchTel::NothingFoundText(-18);
    EXPECT_TRUE(missing.startsWith(QStringLiteral("市外局番の表 dialarea.csv がないか、読み込めません。")))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(dataFolder));
    EXPECT_TRUE(missing.contains(QStringLiteral("電話帳 teldirectory.tsv もありません。")));

    // A directory in a search root: only the dial table is missing.
    const QString root = folder.folder().path() + QStringLiteral("/tel");
    QDir().mkpath(root);
    ASSERT_TRUE(folder.folder().writeFile(QStringLiteral("tel/teldirectory.tsv"), ""));
    folder.setIni(QStringLiteral("TelDirectory"), QStringLiteral("Root1"), root);
    // Once Root1 holds teldirectory.tsv, even an empty one, the -18 text no longer names it.
    EXPECT_FALSE(CHrbSearchTel::NothingFoundText(-18).contains(QStringLiteral("teldirectory.tsv")));

    EXPECT_EQ(CHrbSearchTel::NothingFoundText(0), QStringLiteral("該当する住所は見つかりませんでした。"));
}

TEST(TelSearch, NothingToSearch)
{
    LookupTestFolder folder;
    QString tel, address, name;
    long count = -99;
    // With no number, address or name the search returns -6 and leaves count as it was.
    EXPECT_EQ(CHrbSearchTel().SearchData(tel, address, name, count), -6);
    EXPECT_EQ(count, -99);
}
