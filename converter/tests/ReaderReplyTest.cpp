#include "converter/ReaderReply.h"
#include "platform/testing/CaseName.h"

#include <QDateTime>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using hrb::conv::JetColumn;
using hrb::conv::JetTable;
using hrb::conv::JetType;
namespace reply = hrb::conv::reply;

struct ValueCase
{
    const char *name;
    JetType type;
    QVariant value;
};
HRB_CASE_NAME(ValueCase)

class ReaderReplyValue : public ::testing::TestWithParam<ValueCase>
{ };

// Every kind of value the reader yields comes back as it went, kind and all.
TEST_P(ReaderReplyValue, ComesBackAsItWent)
{
    const ValueCase &c = GetParam();
    JetTable table;
    table.columns = {JetColumn {QStringLiteral("Value"), c.type}};
    table.rows = {{c.value}, {QVariant()}};
    const QByteArray frame = reply::encodeTable(table, reply::damagedText(QStringLiteral("T")));

    bool wild = true;
    const std::vector<reply::TableResult> results = reply::decodeTables(frame, {QStringLiteral("T")}, &wild);
    EXPECT_FALSE(wild);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].table.has_value()) << qPrintable(results[0].why);
    const JetTable &back = *results[0].table;
    ASSERT_EQ(back.columns.size(), 1u);
    EXPECT_EQ(back.columns[0].type, c.type);
    ASSERT_EQ(back.rows.size(), 2u);
    const QVariant &v = back.rows[0][0];
    EXPECT_EQ(v.typeId(), c.value.typeId());
    EXPECT_EQ(v.isNull(), c.value.isNull());
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(back.rows[1][0].isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReaderReplyValue,
    ::testing::Values(ValueCase {"Null", JetType::Long, QVariant()},
        ValueCase {"Boolean", JetType::Boolean, QVariant(true)},
        ValueCase {"WholeNumber", JetType::Currency, QVariant(qint64(-1234567890123))},
        ValueCase {"RealNumber", JetType::Double, QVariant(0.1)},
        ValueCase {"Text", JetType::Text, QVariant(QStringLiteral("山田 ①㈱～"))},
        ValueCase {"EmptyText", JetType::Memo, QVariant(QStringLiteral(""))},
        ValueCase {"DateAndTime", JetType::DateTime,
            QVariant(QDateTime(QDate(1850, 2, 3), QTime(4, 5, 6), Qt::UTC))}),
    hrb::test::byCaseName);

// A value of a kind the reader never yields is not streamed: the table goes
// as its reason.
TEST(ReaderReply, AValueOfAnotherKindSendsTheReasonInstead)
{
    JetTable table;
    table.columns = {JetColumn {QStringLiteral("A"), JetType::Other}};
    table.rows = {{QVariant(QVariantList {1, 2})}};
    const QString why = reply::damagedText(QStringLiteral("T"));
    const std::vector<reply::TableResult> results
        = reply::decodeTables(reply::encodeTable(table, why), {QStringLiteral("T")});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].table.has_value());
    EXPECT_EQ(results[0].why, why);
}

struct ContainerCase
{
    const char *name;
    quint32 typeId;
};
HRB_CASE_NAME(ContainerCase)

class ReaderReplyStreamedValue : public ::testing::TestWithParam<ContainerCase>
{ };

// A reply with a value tagged as a streamed QVariant: a list whose count
// claims 0xFFFFFFF0 elements in a few bytes made the converter ask for room
// for them all (128 GB) before reading one. Such a reply is refused before
// any of it is read; the fuzz entry, whose allocations are limited, keeps
// the same inputs.
TEST_P(ReaderReplyStreamedValue, IsRefused)
{
    QByteArray body;
    const auto number = [&body](auto v) {
        char bytes[sizeof v];
        qToBigEndian(v, bytes);
        body.append(bytes, sizeof bytes);
    };
    const QString column = QStringLiteral("FamilyName");
    body.append(char(1));
    number(quint64(1));
    number(quint32(column.size() * 2));
    for (const QChar ch : column)
        number(quint16(ch.unicode()));
    number(qint32(JetType::Text));
    number(quint64(1));
    body.append(char(6)); // the tag a streamed QVariant had
    number(GetParam().typeId);
    body.append(char(0)); // not null
    number(quint32(0xFFFFFFF0));
    QByteArray frame;
    frame.resize(8);
    qToBigEndian(quint64(body.size()), frame.data());
    frame += body;

    bool wild = false;
    const std::vector<reply::TableResult> results
        = reply::decodeTables(frame, {QStringLiteral("FAMILY"), QStringLiteral("LOAN")}, &wild);
    EXPECT_TRUE(wild);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].table.has_value());
    EXPECT_EQ(results[0].why, reply::damagedText(QStringLiteral("FAMILY")));
}

INSTANTIATE_TEST_SUITE_P(Containers, ReaderReplyStreamedValue,
    ::testing::Values(ContainerCase {"VariantList", QMetaType::QVariantList},
        ContainerCase {"StringList", QMetaType::QStringList},
        ContainerCase {"ByteArrayList", QMetaType::QByteArrayList}),
    hrb::test::byCaseName);

} // namespace
