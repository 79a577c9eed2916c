/*
 * Checks the reader that makeEarlierFileReader returns against Jet files that
 * jettest::writeJetFile builds in temporary directories. One parameterized test writes a single
 * row with one column per Case, in Jet 3 and Jet 4, plain and with a page key, then compares each
 * value read back as text through textOf. A second suite writes a small table, applies each
 * Failure's byte damage at offsets taken from the Layout the writer reports, and requires either
 * the expected open result or a readTable that fails with an error instead of returning fewer
 * rows. A last test breaks one character and captures stderr with stderrOf to check that the
 * reader logs where it happened.
 */
#include "converter/EarlierFile.h"
#include "converter/tests/jet/JetWriter.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using hrb::conv::EarlierFile;
using hrb::conv::JetType;
using jettest::JetVersion;

// Every file here is written with this password unless the missing password case clears it, and a
// different password is used to get WrongPassword.
const QString kPassword = QStringLiteral("kopfet-6.3");

// The value as a test reads it: type and content in one text.
QString textOf(const QVariant &v, JetType type)
{
    // A null QVariant prints as Null before the type is looked at, so no type branch has to handle
    // the Null cases.
    if (v.isNull())
        return QStringLiteral("Null");
    switch (type) {
    case JetType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case JetType::Currency: {
        const qint64 c = v.toLongLong();
        // Negating in unsigned arithmetic keeps qint64 min workable: its magnitude
        // 9223372036854775808 fits in quint64, where -c would overflow.
        const quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
        // The value counts ten-thousandths. For example, 12345678 splits into 1234 and 5678,
        // giving 1234.5678, and -1 has magnitude 1, which splits into 0 and 1 padded to 0001,
        // giving -0.0001.
        return QStringLiteral("%1%2.%3")
            .arg(c < 0 ? QStringLiteral("-") : QString())
            .arg(a / 10000)
            .arg(a % 10000, 4, 10, QLatin1Char('0'));
    }
    case JetType::Single:
        // At fifteen significant digits the cases expect 0.1 and 3.4028235e+38. They hold only if
        // the reader returns the float's short decimal form as a double; its exact widening would
        // print 0.100000001490116.
        return QString::number(v.toDouble(), 'g', 15);
    case JetType::Double:
        // Seventeen significant digits round-trip any double, so Double max prints as
        // 1.7976931348623157e+308.
        return QString::number(v.toDouble(), 'g', 17);
    case JetType::DateTime:
        // Seconds are included, so a time of day lost or shifted on reading shows up in the text.
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case JetType::Text:
    case JetType::Memo:
        return v.toString();
    // Long, Integer, Byte and any other type print through QVariant::toString.
    default:
        return v.toString();
    }
}

// One stored value and the text that textOf must give after a write and a read; each case becomes
// its own column, named after name.
struct Case
{
    const char *name;
    JetType type;
    QVariant stored;
    QString expected;
    // Column size handed to the writer; it stays 0 except in the full-length Text case, which sets
    // 255.
    int size = 0;
};

// Local date-time with whole seconds, used for the DateTime cases.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return {QDate(y, m, d), QTime(h, mi, s)};
}

// It is both the stored and the expected value, so the memo must come back whole, not cut at a
// page.
const QString kLongMemo = QStringLiteral("家計簿のメモ①～").repeated(2500); // 20,000 characters, over 16 KB

std::vector<Case> cases()
{
    // The cases sit in column order. Date after a chained memo follows Memo over 16 KB, so a value
    // stored after a long memo is checked as well.
    return {
        {"Long zero", JetType::Long, 0, QStringLiteral("0")},
        {"Long max", JetType::Long, 2147483647, QStringLiteral("2147483647")},
        {"Long min", JetType::Long, qint64(-2147483648LL), QStringLiteral("-2147483648")},
        {"Long Null", JetType::Long, QVariant(), QStringLiteral("Null")},
        {"Integer max", JetType::Integer, 32767, QStringLiteral("32767")},
        {"Integer min", JetType::Integer, -32768, QStringLiteral("-32768")},
        {"Integer Null", JetType::Integer, QVariant(), QStringLiteral("Null")},
        {"Byte max", JetType::Byte, 255, QStringLiteral("255")},
        {"Byte zero", JetType::Byte, 0, QStringLiteral("0")},
        {"Boolean true", JetType::Boolean, true, QStringLiteral("True")},
        {"Boolean false", JetType::Boolean, false, QStringLiteral("False")},
        {"Currency with fraction", JetType::Currency, qint64(12345678), QStringLiteral("1234.5678")},
        {"Currency negative", JetType::Currency, qint64(-1), QStringLiteral("-0.0001")},
        {"Currency max", JetType::Currency, std::numeric_limits<qint64>::max(),
            QStringLiteral("922337203685477.5807")},
        {"Currency min", JetType::Currency, std::numeric_limits<qint64>::min(),
            QStringLiteral("-922337203685477.5808")},
        {"Currency Null", JetType::Currency, QVariant(), QStringLiteral("Null")},
        {"Single tenth", JetType::Single, 0.1, QStringLiteral("0.1")},
        {"Single max", JetType::Single, 3.4028234663852886e38, QStringLiteral("3.4028235e+38")},
        {"Double negative", JetType::Double, -2.5, QStringLiteral("-2.5")},
        {"Double max", JetType::Double, 1.7976931348623157e308, QStringLiteral("1.7976931348623157e+308")},
        {"Double Null", JetType::Double, QVariant(), QStringLiteral("Null")},
        {"Date 1868", JetType::DateTime, at(1868, 10, 23), QStringLiteral("1868/10/23 00:00:00")},
        {"Date 1899-12-29 noon", JetType::DateTime, at(1899, 12, 29, 12),
            QStringLiteral("1899/12/29 12:00:00")},
        {"Date 1899-12-30", JetType::DateTime, at(1899, 12, 30), QStringLiteral("1899/12/30 00:00:00")},
        {"Date with time", JetType::DateTime, at(2001, 2, 3, 4, 5, 6), QStringLiteral("2001/02/03 04:05:06")},
        {"Date 9999-12-31", JetType::DateTime, at(9999, 12, 31, 23, 59, 59),
            QStringLiteral("9999/12/31 23:59:59")},
        {"Date Null", JetType::DateTime, QVariant(), QStringLiteral("Null")},
        {"Text plain", JetType::Text, QStringLiteral("abc"), QStringLiteral("abc")},
        {"Text Japanese", JetType::Text, QStringLiteral("山田 太郎"), QStringLiteral("山田 太郎")},
        {"Text CP932 only", JetType::Text, QStringLiteral("①㈱～∥－"), QStringLiteral("①㈱～∥－")},
        {"Text mixed runs", JetType::Text, QStringLiteral("ab日本cd"), QStringLiteral("ab日本cd")},
        {"Text full length", JetType::Text, QStringLiteral("x").repeated(255),
            QStringLiteral("x").repeated(255), 255},
        // libmdb gives an empty text and Null alike; both convert to "".
        {"Text empty", JetType::Text, QString(QLatin1String("")), QStringLiteral("Null")},
        {"Text Null", JetType::Text, QVariant(), QStringLiteral("Null")},
        {"Memo inline", JetType::Memo, QStringLiteral("短いメモ"), QStringLiteral("短いメモ")},
        {"Memo on one page", JetType::Memo, QStringLiteral("あ").repeated(600),
            QStringLiteral("あ").repeated(600)},
        {"Memo over 16 KB", JetType::Memo, kLongMemo, kLongMemo},
        {"Date after a chained memo", JetType::DateTime, at(1950, 6, 1, 8, 30),
            QStringLiteral("1950/06/01 08:30:00")},
        {"Memo Null", JetType::Memo, QVariant(), QStringLiteral("Null")},
    };
}

jettest::Table casesTable()
{
    // Starts with no columns and one empty row. The loop adds a column for each case and appends
    // its value to that row, so the row holds as many values as there are columns.
    jettest::Table t {QStringLiteral("CASES"), {}, {{}}};
    for (const Case &c : cases()) {
        t.columns.push_back({QString::fromLatin1(c.name), c.type, c.size});
        t.rows[0].push_back(c.stored);
    }
    return t;
}

// The parameters are the Jet version and whether pages are written with a key; dir holds the file
// for one test.
class EarlierFileRead : public testing::TestWithParam<std::tuple<JetVersion, bool>>
{
protected:
    QTemporaryDir dir;
};

TEST_P(EarlierFileRead, GivesEveryStoredValueBack)
{
    const auto [version, encrypted] = GetParam();
    jettest::FileOptions options;
    options.version = version;
    options.password = kPassword;
    // A zero page key writes unencrypted pages; the nonzero key is used only for the Encrypted
    // instances.
    options.pageKey = encrypted ? 0x5a3c9e17 : 0;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    ASSERT_EQ(jettest::writeJetFile(path, {casesTable()}, options).error, QString());

    const std::unique_ptr<EarlierFile> file = hrb::conv::makeEarlierFileReader();
    ASSERT_EQ(file->open(path, kPassword), EarlierFile::OpenResult::Ok);
    // The table is written as CASES and looked up as cases.
    EXPECT_TRUE(file->hasTable(QStringLiteral("cases"))) << "names compare without regard to case";
    QString error;
    const std::optional<hrb::conv::JetTable> table = file->readTable(QStringLiteral("CASES"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rows.size(), 1u);
    const std::vector<Case> all = cases();
    // The column count must match before the loop indexes table->columns by case.
    ASSERT_EQ(table->columns.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // Each failure message then carries the case's name.
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(table->columns[i].name, QString::fromLatin1(all[i].name));
        EXPECT_EQ(table->columns[i].type, all[i].type);
        // Compared as std::string so that gtest prints both texts on a mismatch.
        EXPECT_EQ(textOf(table->rows[0][i], all[i].type).toStdString(), all[i].expected.toStdString());
    }
}

// Four instances, each Jet version plain and with a page key, named like Jet3Plain or
// Jet4Encrypted.
INSTANTIATE_TEST_SUITE_P(Versions, EarlierFileRead,
    testing::Values(std::tuple {JetVersion::Jet3, false}, std::tuple {JetVersion::Jet4, false},
        std::tuple {JetVersion::Jet3, true}, std::tuple {JetVersion::Jet4, true}),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == JetVersion::Jet3 ? "Jet3" : "Jet4")
            + (std::get<1>(info.param) ? "Encrypted" : "Plain");
    });

// A damaged or foreign file never reads short: it fails to open, or the
// table read fails as a whole.
struct Failure
{
    const char *name;
    // Edits the written bytes in place, given the writer's page layout and whether the file is Jet
    // 4, whose offsets differ from Jet 3.
    std::function<void(QByteArray &file, const jettest::Layout &, bool jet4)> damage;
    // Password passed to open; for the missing password case the test loop overrides it.
    QString password = kPassword;
    // The result open must return; anything but Ok ends the case right there.
    EarlierFile::OpenResult open = EarlierFile::OpenResult::Ok;
    // Table read after an Ok open; that read must fail as a whole.
    QString table = QStringLiteral("T");
};

// Overwrites one byte; at must lie inside file.
void poke(QByteArray &file, qsizetype at, quint8 value)
{
    file[at] = char(value);
}

// Points a usage-map pointer at row 200 of page 1, which has no such row.
void pokeUsageMap(QByteArray &file, qsizetype at)
{
    poke(file, at, 200);
    poke(file, at + 1, 1);
    poke(file, at + 2, 0);
    poke(file, at + 3, 0);
}

std::vector<Failure> failures()
{
    using R = EarlierFile::OpenResult;
    // Leaves the file as written, for cases that fail on the password or on the table name.
    const auto none = [](QByteArray &, const jettest::Layout &, bool) {};
    // Byte offset of T's first data page: the page number times the page size.
    const auto firstData = [](const jettest::Layout &l) {
        return qsizetype(l.dataPages.at(QStringLiteral("T")).front()) * l.pageSize;
    };
    return {
        {"wrong password", none, QStringLiteral("kopfet-7.3"), R::WrongPassword},
        {"missing password", none, QString(), R::WrongPassword},
        {"not a Jet file", [](QByteArray &f, const jettest::Layout &, bool) { f = "ID,Name\n1,山田\n"; },
            kPassword, R::NotJet},
        {"missing file", [](QByteArray &f, const jettest::Layout &, bool) { f.clear(); }, kPassword,
            R::NotFound},
        {"cut off file", [](QByteArray &f, const jettest::Layout &, bool) { f.chop(100); }, kPassword,
            R::Damaged},
        {"missing table", none, kPassword, R::Ok, QStringLiteral("NOPE")},
        {"data page no longer a data page",
            [=](QByteArray &f, const jettest::Layout &l, bool) { poke(f, firstData(l), 0x07); }},
        {"row flagged as stored elsewhere",
            [=](QByteArray &f, const jettest::Layout &l, bool jet4) {
                // Sets 0x40 in the second byte of the first row's entry on the data page. The case
                // name reads this as a row stored elsewhere, and readTable must fail rather than
                // skip the row.
                const qsizetype at = firstData(l) + (jet4 ? 14 : 10) + 1;
                poke(f, at, quint8(f[at]) | 0x40);
            }},
        {"row offset outside its page",
            [=](QByteArray &f, const jettest::Layout &l, bool jet4) {
                // Writes 0xff then 0x1f into the first row's entry, a value the case name places
                // outside the page.
                const qsizetype at = firstData(l) + (jet4 ? 14 : 10);
                poke(f, at, 0xff);
                poke(f, at + 1, 0x1f);
            }},
        // libmdb 1.0 crashed on these: its usage-map pointer names no row.
        {"usage map of the table missing",
            [](QByteArray &f, const jettest::Layout &l, bool jet4) {
                // Overwrites the usage-map pointer on T's definition page. Open still returns Ok,
                // and only reading T must fail.
                pokeUsageMap(
                    f, qsizetype(l.definitionPage.at(QStringLiteral("T"))) * l.pageSize + (jet4 ? 55 : 35));
            }},
        {"usage map of the catalog missing",
            [](QByteArray &f, const jettest::Layout &l, bool jet4) {
                // The same offset on page 2. Here open itself must return Damaged, rather than a
                // later table read failing.
                pokeUsageMap(f, 2 * qsizetype(l.pageSize) + (jet4 ? 55 : 35));
            },
            kPassword, R::Damaged},
        {"more rows counted than stored",
            [](QByteArray &f, const jettest::Layout &l, bool jet4) {
                const qsizetype at
                    = qsizetype(l.definitionPage.at(QStringLiteral("T"))) * l.pageSize + (jet4 ? 16 : 12);
                // Adds one to the first byte of T's stored row count, so 3 rows are counted as 4.
                // The reader must fail instead of returning the 3 rows it finds.
                poke(f, at, quint8(f[at]) + 1);
            }},
        {"long-value page lost",
            [](QByteArray &f, const jettest::Layout &l, bool) {
                // Zeroes the first long-value page, so row 1's memo can no longer be reassembled.
                const qsizetype page = qsizetype(l.longValuePages.front()) * l.pageSize;
                f.replace(page, l.pageSize, QByteArray(l.pageSize, '\0'));
            }},
        {"long-value chain broken",
            [](QByteArray &f, const jettest::Layout &l, bool jet4) {
                // The pointer to the chain's second page now names page 0.
                const qsizetype page = qsizetype(l.longValuePages.back() - 1) * l.pageSize;
                // Reads the first row offset of the page before the last long-value page, a 16-bit
                // little-endian value at the version's offset, then zeroes the four bytes at that
                // row's start.
                const qsizetype row
                    = quint8(f[page + (jet4 ? 14 : 10)]) | (quint8(f[page + (jet4 ? 15 : 11)]) << 8);
                for (int i = 0; i < 4; ++i)
                    poke(f, page + row + i, 0);
            }},
    };
}

class EarlierFileFailures : public testing::TestWithParam<JetVersion>
{ };

TEST_P(EarlierFileFailures, FailWholeNeverShort)
{
    const bool jet4 = GetParam() == JetVersion::Jet4;
    // Three rows; only row 1 gets a memo, long enough to span several long-value pages, and the
    // others are Null.
    jettest::Table t {QStringLiteral("T"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("Name"), JetType::Text},
            {QStringLiteral("Memo"), JetType::Memo}},
        {}};
    for (int i = 0; i < 3; ++i)
        t.rows.push_back({i, QStringLiteral("名前%1").arg(i), QVariant()});
    t.rows[1][2] = QStringLiteral("長いメモ").repeated(3000); // a chain of long-value pages
    jettest::FileOptions options;
    options.version = GetParam();
    options.password = kPassword;
    options.compressText = false;
    // Each case writes a fresh file into its own directory, so damage from one case never reaches
    // the next.
    for (const Failure &c : failures()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.hrb"));
        // The missing password case writes its file without a password and opens it with
        // kPassword, which must give WrongPassword. Because options is shared by all cases, the
        // password is restored right after the write.
        if (std::string(c.name) == "missing password")
            options.password.clear();
        const jettest::Layout layout = jettest::writeJetFile(path, {t}, options);
        options.password = kPassword;
        ASSERT_EQ(layout.error, QString());
        // The page-lost and chain-broken cases index longValuePages, and the chain case needs a
        // page before the last.
        ASSERT_GE(layout.longValuePages.size(), 2u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        c.damage(bytes, layout, jet4);
        f.close();
        // Only the missing file case empties the bytes, so the file is removed and open must
        // return NotFound.
        if (bytes.isEmpty())
            QFile::remove(path);
        else {
            // Truncate matters because some damage shortens the file, and writing over it in place
            // would leave the old tail.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
        }

        const std::unique_ptr<EarlierFile> file = hrb::conv::makeEarlierFileReader();
        const QString password = std::string(c.name) == "missing password" ? kPassword : c.password;
        // An ASSERT here stops the whole test at the first case whose open result differs.
        ASSERT_EQ(file->open(path, password), c.open);
        if (c.open != EarlierFile::OpenResult::Ok)
            continue;
        QString error;
        const std::optional<hrb::conv::JetTable> read = file->readTable(c.table, &error);
        // If a read does succeed, the message shows how many rows came back.
        EXPECT_FALSE(read) << "rows read: " << (read ? read->rows.size() : 0);
        EXPECT_FALSE(error.isEmpty());
    }
}

// What the reading library writes to stderr while f runs (the reading
// child shares it).
QString stderrOf(const std::function<void()> &f)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stderr"));
    // Keeps the original stderr so it can be restored. fd 2 then points at the temporary file
    // while f runs, and the new descriptor is closed because fd 2 now holds the file.
    const int saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
    // Anything written to fd 2 while f runs, by this process or by a child that inherits it, lands
    // in the file.
    f();
    ::dup2(saved, 2);
    ::close(saved);
    // Read only after fd 2 is restored; a file that cannot be opened gives an empty text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Bytes no character has (CP932 in Jet 3, a lone surrogate in Jet 4) come
// back as "?", which the earlier program cannot have written: the table,
// row and column go to the log; a "?" that is stored does not.
TEST_P(EarlierFileFailures, ACharacterThatCannotBeReadIsLogged)
{
    const bool jet4 = GetParam() == JetVersion::Jet4;
    // Both rows' Good columns hold a stored ?. Row 2's Bad column holds the marker QX, which is
    // later swapped for bytes no character has.
    const jettest::Table t {QStringLiteral("T"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("Good"), JetType::Text},
            {QStringLiteral("Bad"), JetType::Text}},
        {{1, QStringLiteral("本当?"), QStringLiteral("ok")}, {2, QStringLiteral("本当?"), QStringLiteral("aQXb")}}};
    jettest::FileOptions options;
    options.version = GetParam();
    options.password = kPassword;
    // Text is written uncompressed, so the marker can be found in the file as the encoding lays
    // out its bytes.
    options.compressText = false;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    ASSERT_EQ(jettest::writeJetFile(path, {t}, options).error, QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Jet 4 stores QX as UTF-16LE and Jet 3 as single bytes. Each replacement has the marker's
    // length, so seek(0) and an equal-size write are enough.
    const QByteArray marker = jet4 ? QByteArray("Q\0X\0", 4) : QByteArray("QX");
    const QByteArray broken = jet4 ? QByteArray("\0\xd8X\0", 4) : QByteArray("\x81 ");
    // The marker must occur exactly once, so that only row 2's Bad value changes.
    ASSERT_EQ(bytes.count(marker), 1);
    bytes.replace(marker, broken);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    std::optional<hrb::conv::JetTable> read;
    // Opening, reading and destroying the reader all happen inside the capture, so all of its
    // output is caught; passing a null error pointer is allowed.
    const QString log = stderrOf([&] {
        const std::unique_ptr<EarlierFile> file = hrb::conv::makeEarlierFileReader();
        if (file->open(path, kPassword) == EarlierFile::OpenResult::Ok)
            read = file->readTable(QStringLiteral("T"), nullptr);
    });
    ASSERT_TRUE(read.has_value());
    // In Jet 4 only Q is broken and X survives. In Jet 3 the two bytes come back as ? and a space.
    EXPECT_EQ(read->rows[1][2].toString(), jet4 ? QStringLiteral("a?Xb") : QStringLiteral("a? b"));
    EXPECT_EQ(read->rows[1][1].toString(), QStringLiteral("本当?"));
    // Only one message is expected, because the stored ? in Good must not be logged.
    EXPECT_EQ(log.count(QStringLiteral("読めない文字")), 1) << qPrintable(log);
    // Rows are counted from 1, so index 1 is reported as row 2.
    EXPECT_TRUE(log.contains(QStringLiteral("テーブル T の 2 行目、列 Bad"))) << qPrintable(log);
}

// Two instances, Jet3 and Jet4, run both tests of this suite.
INSTANTIATE_TEST_SUITE_P(Versions, EarlierFileFailures, testing::Values(JetVersion::Jet3, JetVersion::Jet4),
    [](const auto &info) { return std::string(info.param == JetVersion::Jet3 ? "Jet3" : "Jet4"); });

} // namespace
