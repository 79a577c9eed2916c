#pragma once

// Card cases many genres share. Each suite is one test (in CardCases.cpp,
// part of every test program that uses them) run over rows that genres
// list: a genre's test instantiates the suite under its own name with its
// card and its rows, e.g.
//
//   INSTANTIATE_TEST_SUITE_P(Land, EditLeaving,
//       onCard(Card {kLand, SELLER}, EditCase {"PriceGrouped", PRICE, "12345678", "12,345,678"}),
//       hrb::test::byCaseName);

#include "genre/tests/GenreFixture.h"

#include "genre/framework/engine/GenreCard.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TestFolders.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <string>
#include <vector>

namespace genretest {

// The card a suite's rows run on: the genre, and the control the suite
// needs besides the row's (the one the focus leaves to, or the money edit
// of a regroup row).
struct Card
{
    QString genre;
    int control = 0;
};

// A row of a suite with the card it runs on.
template<typename Row, typename Where = Card> struct OnCard : Row
{
    Where card;
};

template<typename Row, typename Where> void PrintTo(const OnCard<Row, Where> &row, std::ostream *os)
{
    *os << hrb::test::caseName(row.name);
}

// The rows, each on the card, as a suite's parameters.
template<typename Row, typename Where>
::testing::internal::ParamGenerator<OnCard<Row, Where>> onCard(
    const Where &card, const std::vector<Row> &rows)
{
    std::vector<OnCard<Row, Where>> out;
    for (const Row &row : rows)
        out.push_back(OnCard<Row, Where> {row, card});
    return ::testing::ValuesIn(out);
}

template<typename Where, typename Row, typename... Rows>
::testing::internal::ParamGenerator<OnCard<Row, Where>> onCard(
    const Where &card, const Row &row, const Rows &...rows)
{
    return onCard(card, std::vector<Row> {row, rows...});
}

// A text (repeated, when a run of characters) put into a new card's control
// and whether a write keeps the record.
struct LimitCase
{
    const char *name;
    int id;
    const char *text;
    bool accepted;
    int repeat = 1;
};
HRB_CASE_NAME(LimitCase)

// The checks before a write: byte limits, numbers and ranges.
class FieldLimit : public GenreTest, public ::testing::WithParamInterface<OnCard<LimitCase>>
{ };

// A number typed into an edit and what the edit shows once it lost the
// focus to another control.
struct EditCase
{
    const char *name;
    int id;
    const char *typed;
    const char *shown; // after the edit lost the focus
};
HRB_CASE_NAME(EditCase)

// An interest or rate edit's rule, alike on every card that has one: four
// decimals, cut and not rounded, kept as typed where too long for the rule.
inline std::vector<EditCase> fourDecimalRates(int id)
{
    return {EditCase {"FourDecimals", id, "2.5", "2.5000"},
        EditCase {"CutNotRounded", id, "3.14159", "3.1415"},
        EditCase {"CutNotRoundedTwoDigits", id, "12.34567", "12.3456"},
        EditCase {"CutNotRoundedBelowOne", id, "0.123456", "0.1234"}, EditCase {"ZeroStays", id, "0", "0"},
        EditCase {"LeadingZeros", id, "007.5", "7.5000"}, EditCase {"SmallFraction", id, "0.05", "0.0500"},
        EditCase {"FourCharacterWholePartKept", id, "0012.5", "0012.5"},
        EditCase {"LongKept", id, "1234.5", "1234.5"}, EditCase {"CommaIsGrouping", id, "1,5", "15.0000"},
        EditCase {"EmptyStaysEmpty", id, "", ""}};
}

// The rules of a card's edits.
class EditRuleTest : public GenreTest, public ::testing::WithParamInterface<OnCard<EditCase>>
{
protected:
    // Types the row's text (as one change) and moves the focus to the card's
    // control; returns the edit, or null when the card has none under the ID.
    QLineEdit *typeAndLeave()
    {
        QLineEdit *e = edit(GetParam().id);
        if (!e)
            return nullptr;
        e->setFocus();
        e->setText(QString::fromUtf8(GetParam().typed));
        edit(GetParam().card.control)->setFocus();
        return e;
    }

    void leavingShowsTheRule()
    {
        ASSERT_NO_FATAL_FAILURE(openGenre(GetParam().card.genre));
        QLineEdit *e = typeAndLeave();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().shown));
    }
};

// The row's text put in as one change, the focus moved to the card's
// control.
class EditLeaving : public EditRuleTest
{ };

// The row's text typed key by key, the edit left with Tab.
class EditTabbing : public EditRuleTest
{ };

// The row's text put in as one change, saved and read back after a restart.
class EditSaved : public EditRuleTest
{ };

// An amount typed into a money edit: what it shows once the focus left it,
// and again when the focus comes back.
struct RegroupCase
{
    const char *name;
    const char *typed;
    const char *left; // after the edit lost the focus
    const char *entered; // when it has the focus again
};
HRB_CASE_NAME(RegroupCase)

// The same typed into the card's money edit.
class Regroup : public GenreFolderTest, public ::testing::WithParamInterface<OnCard<RegroupCase>>
{ };

// Two records of the card's genre, named by the card's control, given one
// date by a statement; the second's notify flag cleared.
struct DateItemsCase
{
    const char *name;
    const char *first; // the records' names
    const char *second;
    const char *table;
    const char *setDate; // the SET clause giving both the date
    const char *flag; // the date's notify flag column
    QDate from, to; // a period holding the date
    QStringList both; // the items of the period
    QDate noneFrom, noneTo; // a period without an item
};
HRB_CASE_NAME(DateItemsCase)

// Both records are items of the period, only the first one to notify, and
// none of another period; the notification dialog clears the first's flag.
class DateItems : public GenreTest, public ::testing::WithParamInterface<OnCard<DateItemsCase>>
{ };

// A telephone search of an address group under a ResultSet WriteMode: the
// name on the card before, and the number and name after.
struct TelCase
{
    const char *name;
    int writeMode; // 0: none in the INI file
    int button; // which group's search
    const char *owner; // the name on the card (owner, seller, shop)
    const char *expectTel;
    const char *expectName;
    const char *address = ""; // on the card before the search
};
HRB_CASE_NAME(TelCase)

// A card's address group: its search button and the controls it fills.
struct AddressGroup
{
    int search;
    int tel;
    int name;
    int address;
};

// A card with a location's and a seller's address group.
struct AddressCard
{
    QString genre;
    AddressGroup location;
    AddressGroup seller;
};

class TelephoneSearch : public GenreFolderTest,
                        public ::testing::WithParamInterface<OnCard<TelCase, AddressCard>>
{ };

// The test dictionary in the program folder's INI file, the temporary folder
// the program's folder (the caller resets it).
inline void useTelephoneDictionary(const hrb::test::TempProgramFolder &folder)
{
    ASSERT_EQ(hrb::ini::writeText(folder.iniFile(), QStringLiteral("TelDirectory"), QStringLiteral("Root1"),
                  hrb::test::sourcePath(QStringLiteral("platform/postal/tests/fixtures"))),
        0);
    hrb::setProgramFolder(folder.path());
}

} // namespace genretest
