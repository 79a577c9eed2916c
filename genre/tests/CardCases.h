#pragma once

// Parameterised card cases that many genres share: a genre's test names its
// suite, runs the shared body with its own genre and control IDs, and lists
// its own rows.

#include "genre/tests/GenreFixture.h"

#include "genre/framework/engine/GenreCard.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"

#include <QAbstractButton>

#include <string>

namespace genretest {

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
class FieldLimitTest : public GenreTest, public ::testing::WithParamInterface<LimitCase>
{
protected:
    void writeOnlyWithinLimit(const QString &genre)
    {
        const LimitCase &c = GetParam();
        writesOnlyWithin(genre, c.id, QString::fromUtf8(c.text).repeated(c.repeat), c.accepted);
    }
};

#ifdef HRB_POSTAL_FIXTURES
// A telephone search of an address group under a ResultSet WriteMode: the
// name on the card before, and the number and name after.
struct TelCase
{
    const char *name;
    int writeMode;
    int button; // which group's search
    const char *owner; // the name on the card (owner, seller, shop)
    const char *expectTel;
    const char *expectName;
};
HRB_CASE_NAME(TelCase)

class TelephoneSearchTest : public GenreTest, public ::testing::WithParamInterface<TelCase>
{
protected:
    // The test dictionary and the row's WriteMode in the program folder's
    // INI file (the program folder is reset when the test ends).
    void useTelephoneDictionary()
    {
        hrb::setProgramFolder(folder.path());
        hrb::ini::writeText(folder.iniFile(), QStringLiteral("TelDirectory"), QStringLiteral("Root1"),
            QStringLiteral(HRB_POSTAL_FIXTURES));
        hrb::ini::writeNumber(
            folder.iniFile(), QStringLiteral("ResultSet"), QStringLiteral("WriteMode"), GetParam().writeMode);
    }

    // The number typed in tel is found in the dictionary; the address is
    // written unless WriteMode 1 writes nothing, and the focus stays on the
    // button clicked.
    void searchFillsTheCard(const QString &genre, int telId, int nameId, int addressId)
    {
        const TelCase &c = GetParam();
        useTelephoneDictionary();
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
        QLineEdit *tel = edit(telId);
        QWidget *name = hrb::controlById(card(), nameId);
        QLineEdit *address = edit(addressId);
        tel->setText(QStringLiteral("０３－３２１１－０００１"));
        CHrbGenreCard::SetFieldText(name, QString::fromUtf8(c.owner));
        auto *button = qobject_cast<QAbstractButton *>(hrb::controlById(card(), c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(tel->text(), QString::fromUtf8(c.expectTel));
        EXPECT_EQ(CHrbGenreCard::PlainText(name), QString::fromUtf8(c.expectName));
        EXPECT_EQ(
            address->text(), c.writeMode == 1 ? QString() : QStringLiteral("東京都千代田区丸の内１－１－１"));
        EXPECT_TRUE(button->hasFocus());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
        hrb::setProgramFolder(QString());
    }

    // A card's address group: its search button and the controls it fills.
    struct AddressGroup
    {
        int search;
        int tel;
        int name;
        int address;
    };

    // The row's button names the group searched.
    void searchFillsTheCard(const QString &genre, const AddressGroup &location, const AddressGroup &seller)
    {
        const AddressGroup &g = GetParam().button == location.search ? location : seller;
        searchFillsTheCard(genre, g.tel, g.name, g.address);
    }
};
#endif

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

class EditRuleTest : public GenreTest, public ::testing::WithParamInterface<EditCase>
{
protected:
    // Types the row's text (as one change) and moves the focus to other;
    // returns the edit, or null when the card has none under the ID.
    QLineEdit *typeAndLeave(int otherId)
    {
        QLineEdit *e = edit(GetParam().id);
        if (!e)
            return nullptr;
        e->setFocus();
        e->setText(QString::fromUtf8(GetParam().typed));
        edit(otherId)->setFocus();
        return e;
    }

    // The same when the user types key by key and leaves with Tab.
    void tabbingShowsTheRule(const QString &genre)
    {
        tabbingShows(genre, GetParam().id, GetParam().typed, GetParam().shown);
    }

    void leavingShowsTheRule(const QString &genre, int otherId)
    {
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
        QLineEdit *e = typeAndLeave(otherId);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().shown));
    }

    // What the card accepted is what it shows after saving and a restart.
    void savedShowsWhatWasAccepted(const QString &genre, int otherId)
    {
        const EditCase &c = GetParam();
        ASSERT_NO_FATAL_FAILURE(openNewCard(genre));
        QLineEdit *e = typeAndLeave(otherId);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->text(), QString::fromUtf8(c.shown));
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();

        restart();
        ASSERT_EQ(activate(genre), 0);
        ASSERT_EQ(agent->CommandSelect(0), 0);
        EXPECT_EQ(edit(c.id)->text(), QString::fromUtf8(c.shown));
    }
};

} // namespace genretest
