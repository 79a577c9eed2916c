/*
 * Drives CHrbSearchPostNo::SearchData inside a test folder that stands in for the program folder
 * and records every result list offered. Each test checks the returned code, the count written
 * back, and the postal code and address texts the search rewrites in place. A parameterized suite
 * covers single mode (argument 0), where no list is offered. Separate tests cover list mode, the
 * DspList setting, a missing or unreadable dictionary with its NothingFoundText message, and a
 * missing result chooser.
 */
#include "LookupTestFolder.h"

#include "lookup/dic/HrbSearchPostNo.h"
#include "platform/testing/CaseName.h"

#include <QDir>

#include <gtest/gtest.h>

using hrb::dic::SearchResultList;
using hrb::test::LookupTestFolder;

// One single-mode search: the texts passed in, the code and count expected, and the texts expected
// back.
struct PostalCase
{
    const char *name;
    QString postNo;
    QString address;
    long result;
    long count;
    QString postNoOut; // unchanged when the search took nothing
    QString addressOut;
};

HRB_CASE_SUITE(PostalSearchSingleMode, PostalCase)

TEST_P(PostalSearchSingleMode, AnswersCodeCountAndFields)
{
    LookupTestFolder folder;
    const PostalCase &c = GetParam();
    QString postNo = c.postNo;
    QString address = c.address;
    // Starts at -99 so a case can tell an untouched count from one that was written:
    // nothing_to_search expects -99 back.
    long count = -99;
    CHrbSearchPostNo search(0);
    EXPECT_EQ(search.SearchData(postNo, address, count), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(postNo, c.postNoOut);
    EXPECT_EQ(address, c.addressOut);
    // Single mode offers no list, not even for the two-town code that answers -3.
    EXPECT_TRUE(folder.offered.isEmpty());
}

// "100-0005" and its full-width form both come back as "1000005". "100000" (six digits) and
// "100-000A" find nothing and stay as typed. A code and an address that hit the same town count
// once.
INSTANTIATE_TEST_SUITE_P(Fixture, PostalSearchSingleMode,
    testing::Values(PostalCase {"code_fills_the_address_without_remark", QStringLiteral("100-0005"),
                        QString(), 0, 1, QStringLiteral("1000005"), QStringLiteral("東京都千代田区丸の内")},
        PostalCase {"full_width_code", QStringLiteral("１００－０００５"), QString(), 0, 1,
            QStringLiteral("1000005"), QStringLiteral("東京都千代田区丸の内")},
        PostalCase {"address_fills_the_code", QString(), QStringLiteral("東京都千代田区丸の内１－２－３"), 0,
            1, QStringLiteral("1000005"), QStringLiteral("東京都千代田区丸の内")},
        PostalCase {"two_line_address_with_blanks", QString(),
            QStringLiteral("大阪府大阪市北区\r\n梅田　１－２"), 0, 1, QStringLiteral("5300001"),
            QStringLiteral("大阪府大阪市北区梅田")},
        PostalCase {"code_shared_by_two_towns", QStringLiteral("0640941"), QString(), -3, 2,
            QStringLiteral("0640941"), QString()},
        PostalCase {"duplicate_pair_listed_once", QStringLiteral("4530002"), QString(), 0, 1,
            QStringLiteral("4530002"), QStringLiteral("愛知県名古屋市中村区名駅")},
        PostalCase {"same_hit_by_address_and_code_listed_once", QStringLiteral("1000005"),
            QStringLiteral("東京都千代田区丸の内１"), 0, 1, QStringLiteral("1000005"),
            QStringLiteral("東京都千代田区丸の内")},
        PostalCase {"six_digit_code_finds_nothing", QStringLiteral("100000"), QString(), 0, 0,
            QStringLiteral("100000"), QString()},
        PostalCase {"code_with_letter_finds_nothing", QStringLiteral("100-000A"), QString(), 0, 0,
            QStringLiteral("100-000A"), QString()},
        PostalCase {"unknown_address", QString(), QStringLiteral("沖縄県那覇市"), 0, 0, QString(),
            QStringLiteral("沖縄県那覇市")},
        PostalCase {"nothing_to_search", QString(), QString(), -6, -99, QString(), QString()}),
    hrb::test::byCaseName);

TEST(PostalSearch, ListModeOffersAddressHitsFirstAndTakesTheChosenRow)
{
    LookupTestFolder folder;
    // The chooser picks row 1, the second offered: the code's hit, which follows the address hit.
    folder.answer = 1;
    QString postNo = QStringLiteral("1000005");
    QString address = QStringLiteral("北海道札幌市中央区円山西町");
    long count = 0;
    CHrbSearchPostNo search(1);
    EXPECT_EQ(search.SearchData(postNo, address, count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(folder.offered.size(), 1);
    const SearchResultList &list = folder.offered.first();
    EXPECT_EQ(list.form, SearchResultList::Form::Postal);
    // Address hits are listed before code hits, so the keys read 0640941 and then 1000005.
    EXPECT_EQ(list.keys, (QStringList {QStringLiteral("0640941"), QStringLiteral("1000005")}));
    EXPECT_EQ(list.addresses,
        (QStringList {QStringLiteral("北海道札幌市中央区円山西町"), QStringLiteral("東京都千代田区丸の内")}));
    EXPECT_EQ(postNo, QStringLiteral("1000005"));
    EXPECT_EQ(address, QStringLiteral("東京都千代田区丸の内"));
}

TEST(PostalSearch, CancelledListLeavesTheCallersTexts)
{
    LookupTestFolder folder;
    folder.answer = -1;
    QString postNo = QStringLiteral("0640941");
    QString address = QStringLiteral("札幌");
    long count = 0;
    // The chooser answers -1, so SearchData returns -4 but still reports the 2 hits, and both
    // texts stay as typed.
    EXPECT_EQ(CHrbSearchPostNo().SearchData(postNo, address, count), -4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(postNo, QStringLiteral("0640941"));
    EXPECT_EQ(address, QStringLiteral("札幌"));
}

TEST(PostalSearch, OneHitIsListedOnlyWhenDspListIsOne)
{
    LookupTestFolder folder;
    for (const int dspList : {0, 1}) {
        // offered keeps every list from earlier searches, so it is emptied on each pass and the
        // size check counts this pass alone.
        folder.offered.clear();
        folder.setIni(QStringLiteral("ResultSet"), QStringLiteral("DspList"), QString::number(dspList));
        QString postNo = QStringLiteral("5300001");
        QString address;
        long count = 0;
        EXPECT_EQ(CHrbSearchPostNo(1).SearchData(postNo, address, count), 0);
        // A single hit is offered as a list only when DspList is 1; with 0 it is taken directly.
        // The address is filled either way.
        EXPECT_EQ(folder.offered.size(), dspList);
        EXPECT_EQ(address, QStringLiteral("大阪府大阪市北区梅田"));
    }
}

TEST(PostalSearch, WithoutDictionaryCountTellsAndTextsStay)
{
    // false builds the folder without the postal dictionary.
    LookupTestFolder folder(false);
    QString postNo = QStringLiteral("1000005");
    QString address = QStringLiteral("東京都");
    long count = 0;
    EXPECT_EQ(CHrbSearchPostNo(1).SearchData(postNo, address, count), 0);
    // The return stays 0; the failure is carried in count, -15 for the missing file.
    EXPECT_EQ(count, -15);
    EXPECT_EQ(postNo, QStringLiteral("1000005"));
    EXPECT_EQ(address, QStringLiteral("東京都"));

    // The card says which file is missing and where it goes; it used to say
    // that the address did not exist.
    const QString missing = CHrbSearchPostNo::NothingFoundText(count);
    EXPECT_TRUE(missing.startsWith(QStringLiteral("郵便番号の辞書 KEN_ALL.CSV がありません。")))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(QDir::toNativeSeparators(folder.folder().dataFolder())))
        << missing.toStdString();

    // A file under the right name that is not postal data turns the count into -9, the
    // could-not-read case.
    ASSERT_TRUE(folder.folder().writeFile(QStringLiteral("data/KEN_ALL.CSV"), "not the postal file\n"));
    EXPECT_EQ(CHrbSearchPostNo(1).SearchData(postNo, address, count), 0);
    EXPECT_EQ(count, -9);
    EXPECT_EQ(CHrbSearchPostNo::NothingFoundText(count),
        QStringLiteral("郵便番号の辞書 %1 を読み込めませんでした。")
            .arg(QDir::toNativeSeparators(folder.folder().dataFolder() + QStringLiteral("/KEN_ALL.CSV"))));
    EXPECT_EQ(CHrbSearchPostNo::NothingFoundText(0), QStringLiteral("該当する住所は見つかりませんでした。"));
}

TEST(PostalSearch, NoResultListInstalledCountsAsCancelled)
{
    LookupTestFolder folder;
    // setResultChooser returns the chooser it replaces; that chooser is put back at the end so
    // later tests find it again.
    const auto installed = hrb::dic::setResultChooser(nullptr);
    QString postNo = QStringLiteral("0640941");
    QString address;
    long count = 0;
    EXPECT_EQ(CHrbSearchPostNo(1).SearchData(postNo, address, count), -4);
    hrb::dic::setResultChooser(installed);
}
