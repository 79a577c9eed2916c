#include "converter/EarlierFile.h"
#include "converter/tests/jet/JetWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hrb::conv::EarlierFile;
using hrb::conv::JetType;
using jettest::JetVersion;

const QString kPassword = QStringLiteral("kopfet-6.3");

// The value as a test reads it: type and content in one text.
QString textOf(const QVariant &v, JetType type)
{
    if (v.isNull())
        return QStringLiteral("Null");
    switch (type) {
    case JetType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case JetType::Currency: {
        const qint64 c = v.toLongLong();
        const quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
        return QStringLiteral("%1%2.%3")
            .arg(c < 0 ? QStringLiteral("-") : QString())
            .arg(a / 10000)
            .arg(a % 10000, 4, 10, QLatin1Char('0'));
    }
    case JetType::Single:
        return QString::number(v.toDouble(), 'g', 15);
    case JetType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case JetType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case JetType::Text:
    case JetType::Memo:
        return v.toString();
    default:
        return v.toString();
    }
}

struct Case
{
    const char *name;
    JetType type;
    QVariant stored;
    QString expected;
    int size = 0;
};

QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return {QDate(y, m, d), QTime(h, mi, s)};
}

const QString kLongMemo = QStringLiteral("家計簿のメモ①～").repeated(2500); // 20,000 characters, over 16 KB

std::vector<Case> cases()
{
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
    jettest::Table t {QStringLiteral("CASES"), {}, {{}}};
    for (const Case &c : cases()) {
        t.columns.push_back({QString::fromLatin1(c.name), c.type, c.size});
        t.rows[0].push_back(c.stored);
    }
    return t;
}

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
    options.pageKey = encrypted ? 0x5a3c9e17 : 0;
    const QString path = dir.filePath(QStringLiteral("old.hrb"));
    ASSERT_EQ(jettest::writeJetFile(path, {casesTable()}, options).error, QString());

    const std::unique_ptr<EarlierFile> file = hrb::conv::makeEarlierFileReader();
    ASSERT_EQ(file->open(path, kPassword), EarlierFile::OpenResult::Ok);
    EXPECT_TRUE(file->hasTable(QStringLiteral("cases"))) << "names compare without regard to case";
    QString error;
    const std::optional<hrb::conv::JetTable> table = file->readTable(QStringLiteral("CASES"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rows.size(), 1u);
    const std::vector<Case> all = cases();
    ASSERT_EQ(table->columns.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(table->columns[i].name, QString::fromLatin1(all[i].name));
        EXPECT_EQ(table->columns[i].type, all[i].type);
        EXPECT_EQ(textOf(table->rows[0][i], all[i].type).toStdString(), all[i].expected.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, EarlierFileRead,
    testing::Values(std::tuple {JetVersion::Jet3, false}, std::tuple {JetVersion::Jet4, false},
        std::tuple {JetVersion::Jet3, true}, std::tuple {JetVersion::Jet4, true}),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == JetVersion::Jet3 ? "Jet3" : "Jet4")
            + (std::get<1>(info.param) ? "Encrypted" : "Plain");
    });

} // namespace
