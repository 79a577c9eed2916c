// The telephone search of the card cases (CardCases.h), apart from the
// others: it calls into the genre framework, which not every genre's test
// program links.

#include "genre/tests/CardCases.h"

#include <QLineEdit>

namespace genretest {

// The number typed in the row's group is found in the dictionary; its
// address fills an empty address unless WriteMode 1 writes nothing, and
// replaces a typed one only with WriteMode 3; the focus stays on the button
// clicked.
TEST_P(TelephoneSearch, FillsTheCardByWriteMode)
{
    const OnCard<TelCase, AddressCard> &c = GetParam();
    const AddressGroup &g = c.button == c.card.location.search ? c.card.location : c.card.seller;
    ASSERT_NO_FATAL_FAILURE(useTelephoneDictionary(folder));
    if (c.writeMode != 0)
        hrb::ini::writeNumber(
            folder.iniFile(), QStringLiteral("ResultSet"), QStringLiteral("WriteMode"), c.writeMode);
    ASSERT_NO_FATAL_FAILURE(openGenre(c.card.genre));
    QLineEdit *tel = edit(g.tel);
    QWidget *name = hrb::controlById(card(), g.name);
    QLineEdit *address = edit(g.address);
    tel->setText(QStringLiteral("０３－３２１１－０００１"));
    address->setText(QString::fromUtf8(c.address));
    CHrbGenreCard::SetFieldText(name, QString::fromUtf8(c.owner));
    auto *button = qobject_cast<QAbstractButton *>(hrb::controlById(card(), c.button));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tel->text(), QString::fromUtf8(c.expectTel));
    EXPECT_EQ(CHrbGenreCard::PlainText(name), QString::fromUtf8(c.expectName));
    const bool written = c.writeMode == 3 || (c.address[0] == '\0' && c.writeMode != 1);
    EXPECT_EQ(address->text(),
        written ? QStringLiteral("東京都千代田区丸の内１－１－１") : QString::fromUtf8(c.address));
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
}

} // namespace genretest
