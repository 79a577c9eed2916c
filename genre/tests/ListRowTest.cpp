// A save, a new record and an erase change only their own row of the list,
// also in the genres whose list shows texts made from several fields or
// from detail rows; the list then reads exactly as one filled anew.

#include "genre/tests/GenreFixture.h"

#include "platform/testing/FixedClock.h"

using namespace genretest;

namespace {

// One genre under test: name gives the test its suffix through HRB_CASE_NAME, genre is the path
// given to openGenre, and fill is SQL run after three records are saved.
struct ListRowCase
{
    const char *name;
    const char *genre;
    const char *fill; // gives the three stored records texts of their own
};
HRB_CASE_NAME(ListRowCase)

class ListRow : public GenreTest, public ::testing::WithParamInterface<ListRowCase>
{
protected:
    void exec(const QString &sql)
    {
        // Splits on ';' because the Golf fill holds two INSERTs; SkipEmptyParts drops the empty
        // piece a trailing ';' would leave.
        for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts))
            execute(statement);
    }

    // Every cell, row ID and size the user can see, and the selection.
    static QStringList snapshot(const hrb::CardGridBase *g)
    {
        QStringList cells = gridRows(g);
        QStringList widths;
        for (int c = 0; c < g->cols(); ++c)
            widths.append(QString::number(g->colWidth(c)));
        // Column widths are joined as one entry, then the selected row is added, so a changed
        // width or selection also fails the comparison.
        cells.append(widths.join(u','));
        cells.append(QString::number(g->rowSel()));
        return cells;
    }

    // A failed ASSERT here ends only this helper; the calling test goes on.
    void reload() { ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0); }

    // Pins the current time for the whole test, so texts derived from today come out the same in
    // the in-place change and in the refill.
    hrb::test::FixedClock clock {QDateTime(QDate(2024, 4, 7), QTime(10, 0))};
};

TEST_P(ListRow, SaveNewAndEraseLeaveTheListAsAFullFillWould)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(QString::fromUtf8(GetParam().genre)));
    for (int i = 0; i < 3; ++i) {
        newCard();
        // Each new card is marked changed before it is written.
        agent->ChangeData();
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    }
    exec(QString::fromUtf8(GetParam().fill));
    reload();
    hrb::CardGridBase *g = listGrid();
    ASSERT_NE(g, nullptr);
    // Four rows for three records: one row more than there are records, as the empty list in the
    // diary tests has one row and none.
    ASSERT_EQ(g->rows(), 4);

    // A mark on a row the command does not touch survives only when the
    // list is changed in place, not filled again.
    auto step = [&](const char *what, const std::function<void()> &command, int records) {
        SCOPED_TRACE(what);
        // Row 1 is the first record. Save and erase select index 1, grid row 2, and new adds row
        // 5, so none of the commands writes this cell.
        g->SetData(1, 1, 77);
        command();
        EXPECT_EQ(g->GetData(1, 1), 77) << "the whole list was filled again";
        EXPECT_EQ(count(), records);
        const QStringList inPlace = snapshot(g);
        // Refills, then compares everything visible with what the in-place change left.
        reload();
        EXPECT_EQ(snapshot(g), inPlace);
    };
    step(
        "save",
        [&] {
            ASSERT_EQ(agent->CommandSelect(1), 0);
            agent->ChangeData();
            ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        },
        3);
    step(
        "new",
        [&] {
            ASSERT_EQ(agent->CommandNew(), 0);
            agent->ChangeData();
            ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        },
        4);
    step(
        "erase",
        [&] {
            ASSERT_EQ(agent->CommandSelect(1), 0);
            boxes.answer(hrb::IdYes);
            ASSERT_EQ(agent->CommandErase(), 0);
        },
        3);
    // Three records remain after the erase, in rows 1 to 3, and column 0 of the last of them must
    // read 3.
    EXPECT_EQ(g->textMatrix(3, 0), QStringLiteral("3"));
}

// Each test is named by byCaseName from its case's name. The Golf fill adds detail rows in
// GOLF_COURCE: one for every record and a second for records with ID above 1.
INSTANTIATE_TEST_SUITE_P(Genres, ListRow,
    ::testing::Values(
        ListRowCase {"Loan", "貸借$/借入金",
            "UPDATE LOAN SET LoanAmount = ID * 1234567, OrdinaryRePaymentAmount = 25000, "
            "BonusRePaymantAmount = ID * 100000, Interest = ID * 0.125, GuarantorCollateral = '山田一郎'"},
        ListRowCase {
            "Account", "口座$/口座", "UPDATE ACCOUNT SET Balance = ID * 1234567, Name = '名義' || ID"},
        ListRowCase {
            "Advance", "貸借$/貸付金", "UPDATE ADVANCE SET AdvanceMoney = ID * 987654, Interest = 0.0375"},
        ListRowCase {"CreditCard", "カード$/クレジットカード",
            "UPDATE CREDITCARD SET PayLimit = ID * 300000, RiboMoney = 50000, CassingLimit = 1000000"},
        ListRowCase {"Family", "家族$/家族",
            "UPDATE FAMILY SET Age = ID * 11, PassportNo = 'TK' || ID, PassportLimit = '2030/05/0' || ID"},
        ListRowCase {"Member", "会員・資格$/会員",
            "UPDATE MEMBER SET AdmissionDay = '2010/04/01', UpdateDay = '2025/04/01', "
            "UpdateIntervalDay = '2025/04/01', UpdateInterval = ID - 1"},
        ListRowCase {"Qualification", "会員・資格$/資格",
            "UPDATE QUALIFICATION SET ValidityTermInterval = ID - 1, AcquisitionDay = '2001/10/1' || ID"},
        ListRowCase {"Individual", "保険$/個人年金", "UPDATE INDIVIDUAL SET MonthPayment = ID * 15000"},
        ListRowCase {"TimeDeposit", "口座$/定期", "UPDATE DIPOSIT SET ToTalDepositPayment = ID * 1000000"},
        ListRowCase {"Golf", "記録$/ゴルフ",
            "INSERT INTO GOLF_COURCE (ID, SeqNo, CompeName, ScoreIN, ScoreOUT, Total) "
            "SELECT ID, 1, 'コンペ' || ID, 40, 45, 85 FROM GOLF;"
            "INSERT INTO GOLF_COURCE (ID, SeqNo, CompeName, ScoreIN, ScoreOUT, Total) "
            "SELECT ID, 2, '月例会', 50, 52, 102 FROM GOLF WHERE ID > 1"}),
    hrb::test::byCaseName);

} // namespace
