/*
 * Drives CHrbProfitLostDlg against a real data file in a temporary program folder that is set as
 * the one in use. The fixture creates genre tables through CHrbDaoRecordSet, each an auto-number
 * ID followed by money fields, and fills them. The dialog receives the file, the password and the
 * caller's record set through SetDBInfo; by the time show returns, the grid and total are filled
 * or the failure has been reported. The tests check the titles, rows, total, ini colours,
 * alignment, selection, the caller's record set and the failure path.
 */
#include "db/tests/DaoTestSupport.h"

#include "lookup/comdlg/HrbProfitLostDlg.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/ui/DialogUnits.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using hrb::test::kPassword;

namespace {

// Field type codes passed to CreateField as FieldSpec::type; kAutoNumber goes in the attributes of
// the ID field.
constexpr short kLong = 4;
constexpr short kCurrency = 5;
constexpr long kAutoNumber = 0x10;

class ProfitLossDialog : public testing::Test
{
protected:
    // A genre table of an ID and money fields, with its records.
    void addTable(const char *table, std::initializer_list<hrb::test::FieldSpec> fields,
        std::initializer_list<QStringList> records = {})
    {
        // OpenDB takes a narrow path, so the UTF-8 bytes are kept in a local that outlives the
        // call.
        const QByteArray file = folder.dataFile().toUtf8();
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(file.constData(), kPassword)) << rs.GetErrorMsg();
        // Every table starts with the auto-number ID, and the given money fields follow it.
        std::vector<hrb::test::FieldSpec> all {{"ID", kLong, 0, kAutoNumber}};
        all.insert(all.end(), fields);
        ASSERT_TRUE(rs.CreateTable(table));
        for (const auto &f : all)
            ASSERT_TRUE(rs.CreateField(f.name, f.type, f.size, f.attributes)) << rs.GetErrorMsg();
        // AddTable commits the table defined by CreateTable and CreateField before any records can
        // be added.
        ASSERT_TRUE(rs.AddTable() && rs.CloseTable()) << rs.GetErrorMsg();
        // The new table is reopened as a record set to append the records; AddRecValue takes a
        // non-const pointer, hence each record is copied into the loop variable.
        ASSERT_TRUE(rs.OpenRS(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))));
        for (QStringList record : records)
            ASSERT_TRUE(rs.AddRecValue(&record, 0)) << rs.GetErrorMsg();
    }

    // Row 0 is the title row, so data rows start at 1.
    static QList<QStringList> shownRows(const CHrbGrid *grid)
    {
        QList<QStringList> rows;
        for (int row = 1; row < grid->rows(); ++row)
            rows.append({grid->textMatrix(row, 0), grid->textMatrix(row, 1), grid->textMatrix(row, 2)});
        return rows;
    }

    static QColor textColor(const CHrbGrid *grid, int row, int col)
    {
        return grid->cell(hrb::FlexGrid::CellForeColor, row, col).value<QColor>();
    }

    static QString total(const QWidget *dialog)
    {
        return qobject_cast<QLineEdit *>(hrb::controlById(dialog, CHrbProfitLostDlg::TotalId))->text();
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::ProgramFolderInUse inUse {folder.path()};
};

} // namespace

TEST_F(ProfitLossDialog, SumsAboveTwoBillionYenExactlyInTheIniColours)
{
    // Each balance fits in 32 bits, but their sum of 2,500,000,000 does not. The shares add 15 ×
    // 40,000,000 = 600,000,000 and the loan subtracts 100,000,000, giving 3,000,000,000. The land
    // table has no records, so it shows 0.
    addTable("ACCOUNT", {{"Balance", kCurrency, 0, 0}}, {{"2147483647"}, {"352516353"}});
    addTable("PROPERTY_SHARE", {{"CurrentPrice", kCurrency, 0, 0}, {"PurchaseStockNo", kLong, 0, 0}},
        {{"15", "40000000"}});
    addTable("PROPERTY_PLACE", {{"CurrentPrice", kCurrency, 0, 0}});
    addTable("LOAN", {{"LoanAmount", kCurrency, 0, 0}}, {{"100000000"}});
    // Only the plus colour is stored; the minus colour must fall back to red and be written back.
    hrb::ini::writeText(folder.iniFile(), QStringLiteral("Color"), QStringLiteral("PlusMoneyColor"),
        QStringLiteral("0,128,255"));

    CHrbDaoRecordSet rs;
    CHrbProfitLostDlg dialog;
    dialog.SetDBInfo(folder.dataFile(), QString::fromUtf8(kPassword), &rs);
    dialog.show();
    const CHrbGrid *grid = dialog.grid();
    EXPECT_EQ((QStringList {grid->textMatrix(0, 0), grid->textMatrix(0, 1), grid->textMatrix(0, 2)}),
        (QStringList {QStringLiteral("ジャンル名"), QStringLiteral("項目名"), QStringLiteral("金額")}));
    const QList<QStringList> expected {
        {QStringLiteral("口座ジャンル"), QStringLiteral("現在の残高"), QStringLiteral("2,500,000,000")},
        {QStringLiteral("資産(株)ジャンル"), QStringLiteral("時価(合計)"), QStringLiteral("600,000,000")},
        {QStringLiteral("資産(土地)ジャンル"), QStringLiteral("時価"), QStringLiteral("0")},
        {QStringLiteral("借入金ジャンル"), QStringLiteral("借入額"), QStringLiteral("-100,000,000")},
    };
    EXPECT_EQ(shownRows(grid), expected) << "genres without a table are left out";
    EXPECT_EQ(total(&dialog), QStringLiteral("3,000,000,000"));

    // Row 1 (account, positive) takes the ini's plus colour and row 4 (loan) the default red,
    // across all three columns.
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(textColor(grid, 1, col), QColor(0, 128, 255));
        EXPECT_EQ(textColor(grid, 4, col), QColor(255, 0, 0));
    }
    // The amount column is right-aligned.
    EXPECT_EQ(grid->cell(hrb::FlexGrid::CellAlignment, 1, 2).toInt(), hrb::FlexGrid::AlignRightCenter);
    QString minus;
    EXPECT_GT(hrb::ini::readText(
                  folder.iniFile(), QStringLiteral("Color"), QStringLiteral("MinusMoneyColor"), minus),
        0);
    EXPECT_EQ(minus, QStringLiteral("255,0,0"));
    hrb::test::saveScreenshot(&dialog, QStringLiteral("comdlg-profit-loss"));

    // Clicking a row leaves no row highlighted.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(grid->selectedRows(), 0);

    // The push button with ID 1 accepts the dialog.
    QTest::mouseClick(qobject_cast<QPushButton *>(hrb::controlById(&dialog, 1)), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog must not close the record set it was handed.
    EXPECT_TRUE(rs.m_pDaoDB->IsOpen()) << "the caller's record set stays open on the file";
}

TEST_F(ProfitLossDialog, DataFileThatDoesNotOpenIsToldWithAnEmptyList)
{
    addTable("ACCOUNT", {{"Balance", kCurrency, 0, 0}}, {{"1000"}});
    // Two ways opening can fail: a real file with the wrong password, and a path where no file
    // exists.
    const struct
    {
        const char *name;
        QString file;
        QString password;
    } cases[] = {
        {"wrong password", folder.dataFile(), QStringLiteral("not-the-key")},
        {"missing file", folder.filePath(QStringLiteral("data/none.hrb")), QString::fromUtf8(kPassword)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hrb::test::MessageBoxRecorder boxes;
        CHrbDaoRecordSet rs;
        CHrbProfitLostDlg dialog;
        dialog.SetDBInfo(c.file, c.password, &rs);
        dialog.show();
        // Each failure gives exactly this one message, and leaves only the title row, an empty
        // total and the dialog still shown.
        EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("簡易損益のデータ取得に失敗しました。")});
        EXPECT_EQ(dialog.grid()->rows(), 1);
        EXPECT_TRUE(total(&dialog).isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
    // Opening a missing file must not create it.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data/none.hrb")))) << "no data file is made";
}
