#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/testing/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <vector>

using hrb::dao::Connection;
using hrb::dao::Dynaset;
using hrb::dao::Variant;

namespace {

// The values of every row as the set that keeps its rows reads them.
std::vector<std::vector<Variant>> keptRows(Connection &c, const QString &sql)
{
    hrb::dao::Result result = hrb::dao::Result::success();
    std::unique_ptr<Dynaset> set = Dynaset::open(c, sql, &result);
    std::vector<std::vector<Variant>> rows;
    if (!set)
        return rows;
    for (set->moveFirst(); !set->isEOF(); set->moveNext()) {
        std::vector<Variant> row(size_t(set->fieldCount()));
        for (int f = 0; f < set->fieldCount(); ++f)
            set->value(f, &row[size_t(f)]);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The one pass over a long list shares the short texts it meets again; each
// row still holds exactly what the set that keeps its rows reads, whatever
// the texts' lengths and however many short ones there are, and a row the
// reader takes its texts from leaves the next rows whole.
TEST(ReadEach, RowsHoldWhatTheKeptSetReads)
{
    hrb::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/.keep"), ""));
    Connection c;
    ASSERT_TRUE(c.create(folder.dataFile(), "pw", 0).ok());
    ASSERT_TRUE(
        c.execute(QStringLiteral("CREATE TABLE t (ID INTEGER, Weather TEXT(20), Contents MEMO)")).ok());
    const QStringList texts
        = {QStringLiteral("晴れ"), QStringLiteral("くもり"), QString(), QStringLiteral("雨"),
            // Eight characters of three bytes: the longest shared; then one more.
            QStringLiteral("あいうえおかきく"), QStringLiteral("あいうえおかきくけ"),
            QStringLiteral("abcdefghijklmnopqrstuvwx"), QStringLiteral("abcdefghijklmnopqrstuvwxy"),
            QStringLiteral("晴れ"), QStringLiteral("0")};
    ASSERT_TRUE(c.begin().ok());
    for (int i = 0; i < 2000; ++i) {
        // Repeated texts, and more different short ones than are kept.
        const QString weather = texts[i % texts.size()];
        const QString contents
            = i % 3 ? QStringLiteral("メモ%1").arg(i) : QStringLiteral("メモ%1").arg(i % 7);
        const QString insert = QStringLiteral("INSERT INTO t VALUES (%1, %2, %3)")
                                   .arg(i)
                                   .arg(weather.isNull() ? QStringLiteral("NULL") : u'\'' + weather + u'\'')
                                   .arg(i % 11 == 0 ? QStringLiteral("''") : u'\'' + contents + u'\'');
        ASSERT_TRUE(c.execute(insert).ok()) << insert.toStdString();
    }
    ASSERT_TRUE(c.commit().ok());

    const QString sql = QStringLiteral("SELECT * FROM t ORDER BY ID");
    const std::vector<std::vector<Variant>> expected = keptRows(c, sql);
    ASSERT_EQ(expected.size(), 2000u);
    size_t n = 0;
    const hrb::dao::Result read = Dynaset::readEach(c, sql, [&](std::vector<Variant> &row) {
        EXPECT_EQ(row, expected[n]) << "row " << n;
        // The reader takes the texts; the next row that shares one has it.
        for (Variant &value : row)
            (void)value.takeText();
        ++n;
        return true;
    });
    ASSERT_TRUE(read.ok()) << read.text().toStdString();
    EXPECT_EQ(n, expected.size());
}
