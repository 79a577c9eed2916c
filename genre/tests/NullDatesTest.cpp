// A date the record does not hold (NULL, or a text that cannot be read) in
// the genres that keep dates: the list shows no date for it, and saving the
// card without the user touching that date keeps it NULL. Both used to show
// today, and a save for another reason stored today in it.

#include "genre/tests/GenreFixture.h"

#include "platform/testing/FixedClock.h"

#include <QLineEdit>

using namespace genretest;

namespace {

struct NullDateCase
{
    const char *genre;
    const char *table;
    const char *dates; // the table's date fields, blank-separated
};

inline void PrintTo(const NullDateCase &c, std::ostream *os)
{
    *os << c.table;
}

class NullDates : public GenreTest, public ::testing::WithParamInterface<NullDateCase>
{
protected:
    // A saved new card whose dates are then made NULL.
    void recordWithoutDates(const QStringList &dates, const QString &table)
    {
        ASSERT_NO_FATAL_FAILURE(openNewCard(QString::fromUtf8(GetParam().genre)));
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        QStringList nulls;
        for (const QString &field : dates)
            nulls.append(QStringLiteral("[%1] = NULL").arg(field));
        execute(QStringLiteral("UPDATE %1 SET %2").arg(table, nulls.join(QStringLiteral(", "))));
    }

    hrb::test::FixedClock clock {QDateTime(QDate(2024, 4, 7), QTime(10, 0))};
};

TEST_P(NullDates, ListShowsNoDateAndAnUntouchedSaveKeepsThemNull)
{
    const QStringList dates = QString::fromLatin1(GetParam().dates).split(u' ');
    const QString table = QString::fromLatin1(GetParam().table);
    recordWithoutDates(dates, table);

    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    hrb::CardGridBase *grid = listGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows(), 2);
    for (int c = 1; c < grid->cols(); ++c)
        EXPECT_FALSE(grid->textMatrix(1, c).contains(QStringLiteral("04/07"))) << c;

    ASSERT_EQ(agent->CommandSelect(0), 0);
    agent->ChangeData(); // changed for some other reason
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    QStringList columns;
    for (const QString &field : dates)
        columns.append(QStringLiteral("[%1]").arg(field));
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), table)),
        QStringList({QStringList(dates.size()).join(u'|')}));

    // Copied and pasted, the card still holds no date.
    ASSERT_NO_FATAL_FAILURE(copyIntoNewCard());
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(u','), table)),
        QStringList(2, QStringList(dates.size()).join(u'|')));
}

INSTANTIATE_TEST_SUITE_P(Genres, NullDates,
    ::testing::Values(NullDateCase {"保険$/生命保険", "LIFE", "PaymentDay SecurityDay"},
        NullDateCase {"保険$/損害保険", "DAMAGE", "StartDay DueDay"},
        NullDateCase {"家族$/家族", "FAMILY", "Birthday PassportLimit DriverYear"},
        NullDateCase {"保険$/個人年金", "INDIVIDUAL", "ContractDay ReceiptDay ReceiptDayIntervalDay"},
        NullDateCase {
            "会員・資格$/資格", "QUALIFICATION", "AcquisitionDay ValidityTermDay ValidityTermIntervalDay"},
        NullDateCase {"会員・資格$/会員", "MEMBER", "AdmissionDay UpdateDay UpdateIntervalDay"},
        NullDateCase {"口座$/定期", "DIPOSIT", "AccountDay DepositDay DepositDayInt DepositTerm"},
        NullDateCase {"口座$/自動引落", "AUTOPULL", "PullDay PullDayIntervalDay"},
        NullDateCase {"資産$/土地", "PROPERTY_PLACE", "PurchaseDay"}),
    [](const auto &info) { return std::string(info.param.table); });

class NullDateTouched : public NullDates
{ };

// The card shows no date where the record holds none (it showed today, and
// today put in was then taken for that stand-in and never written). The
// date the user puts in is written, today included; the other stays NULL.
TEST_P(NullDateTouched, OnlyTheDateTheUserChangedIsWritten)
{
    recordWithoutDates({QStringLiteral("PaymentDay"), QStringLiteral("SecurityDay")}, QStringLiteral("LIFE"));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    QWidget *paymentDay = hrb::controlById(card(), 30030);
    ASSERT_NE(paymentDay, nullptr);
    const auto part
        = [paymentDay](int id) { return qobject_cast<QLineEdit *>(hrb::controlById(paymentDay, id)); };
    const std::pair<int, const char *> today[] = {{32701, "2024"}, {32702, "4"}, {32703, "7"}};
    for (const auto &[id, typed] : today) {
        ASSERT_NE(part(id), nullptr) << id;
        EXPECT_EQ(part(id)->text(), QString()) << id;
    }
    for (const auto &[id, typed] : today) {
        part(id)->setFocus();
        QTest::keyClicks(part(id), QString::fromLatin1(typed));
    }
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT PaymentDay, SecurityDay FROM LIFE")), QStringList({"2024/04/07|"}));
}

INSTANTIATE_TEST_SUITE_P(Life, NullDateTouched,
    ::testing::Values(NullDateCase {"保険$/生命保険", "LIFE", "PaymentDay SecurityDay"}),
    [](const auto &info) { return std::string(info.param.table); });

} // namespace
