#include "converter/ConvSource.h"
#include "converter/ConvDialogs.h"
#include "converter/GenreTables.h"

#include "ConvFixture.h"
#include "converter/tests/jet/JetWriter.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>

namespace {

using convtest::ConvFixture;
using hrb::conv::JetType;
using hrb::conv::SourceKind;
using jettest::JetVersion;

class ConverterSource : public ConvFixture
{
protected:
    SourceKind kindOf(const QString &relative)
    {
        // This release's password as the program reads it.
        hrb::conv::FileSource source(hrb::conv::databasePassword());
        return source.check(folder.filePath(relative), folder.filePath(QStringLiteral("out.hrb")));
    }
};

TEST_F(ConverterSource, TellsTheReleasesApart)
{
    // A header alone is no readable Jet file.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    ASSERT_TRUE(folder.writeFile(QStringLiteral("jet.hrb"), jet));
    EXPECT_EQ(kindOf(QStringLiteral("jet.hrb")), SourceKind::Unreadable);

    const QString current = folder.filePath(QStringLiteral("data/current.hrb"));
    ASSERT_TRUE(newDataFile(current));
    // A database without VERSIONMANAGE is no file of this release either.
    EXPECT_EQ(kindOf(QStringLiteral("data/current.hrb")), SourceKind::Unreadable);
    ASSERT_EQ(hrb::conv::createAllTables(current, QString::fromLatin1(convtest::kPassword)), QString());
    EXPECT_EQ(kindOf(QStringLiteral("data/current.hrb")), SourceKind::Current);

    ASSERT_TRUE(folder.writeFile(QStringLiteral("text.hrb"), "just text"));
    EXPECT_EQ(kindOf(QStringLiteral("text.hrb")), SourceKind::Unreadable);
    EXPECT_EQ(kindOf(QStringLiteral("missing.hrb")), SourceKind::Unreadable);
}

jettest::Table versionManage(const std::vector<std::pair<QString, QString>> &rows)
{
    jettest::Table t {QStringLiteral("VERSIONMANAGE"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("TableName"), JetType::Text},
            {QStringLiteral("CreateDate"), JetType::Text}, {QStringLiteral("MajorVersion"), JetType::Text},
            {QStringLiteral("MinorVersion"), JetType::Text}},
        {}};
    for (const auto &[table, major] : rows) {
        t.rows.push_back(
            {int(t.rows.size()) + 1, table, QStringLiteral("1999/4/1 10:0:0"), major, QStringLiteral("0")});
    }
    return t;
}

struct VersionCase
{
    const char *name;
    std::vector<jettest::Table> tables;
    QString filePassword = QStringLiteral("kopfet-6.3");
    SourceKind expected = SourceKind::Earlier;
    QByteArray ini;
};

TEST_F(ConverterSource, ChecksTheVersionOfAJetFile)
{
    const jettest::Table family {QStringLiteral("FAMILY"), {{QStringLiteral("ID"), JetType::Long}}, {}};
    const std::vector<VersionCase> cases = {
        {"earlier release", {versionManage({{QStringLiteral("FAMILY"), QStringLiteral("1")}}), family},
            QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        // Another program's Access file, or one whose catalog lost the table:
        // nothing says it is of this release.
        {"no VERSIONMANAGE", {family}, QStringLiteral("kopfet-6.3"), SourceKind::Unreadable, {}},
        {"VERSIONMANAGE without its columns",
            {jettest::Table {
                QStringLiteral("VERSIONMANAGE"), {{QStringLiteral("ID"), JetType::Long}}, {{1}}}},
            QStringLiteral("kopfet-6.3"), SourceKind::Unreadable, {}},
        {"FAMILY made by this release",
            {versionManage({{QStringLiteral("GOLF"), QStringLiteral("1")},
                {QStringLiteral("FAMILY"), QStringLiteral("2")}})},
            QStringLiteral("kopfet-6.3"), SourceKind::Current, {}},
        {"another table of this release", {versionManage({{QStringLiteral("GOLF"), QStringLiteral("2")}})},
            QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        {"empty VERSIONMANAGE", {versionManage({})}, QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        {"password of this release", {versionManage({})}, QStringLiteral("kopfet-7.3"), SourceKind::Current,
            {}},
        {"password of this release from the settings", {versionManage({})}, QStringLiteral("new-7"),
            SourceKind::Current, "[Setting]\nDatabasePassword=new-7\n"},
        {"no password", {versionManage({})}, QString(), SourceKind::Unreadable, {}},
        {"another program's password", {versionManage({})}, QStringLiteral("secret"), SourceKind::Unreadable,
            {}},
        {"earlier password from the settings", {versionManage({})}, QStringLiteral("other-6"),
            SourceKind::Earlier, "[Setting]\nEarlierDatabasePassword=other-6\n"},
        {"built-in password no longer valid", {versionManage({})}, QStringLiteral("kopfet-6.3"),
            SourceKind::Unreadable, "[Setting]\nEarlierDatabasePassword=other-6\n"},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
            jettest::FileOptions options;
            options.version = version;
            options.password = c.filePassword;
            ASSERT_EQ(
                jettest::writeJetFile(folder.filePath(QStringLiteral("old.hrb")), c.tables, options).error,
                QString());
            QFile::remove(folder.filePath(QStringLiteral("Hrb.ini")));
            if (!c.ini.isEmpty()) {
                ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), c.ini));
            }
            EXPECT_EQ(kindOf(QStringLiteral("old.hrb")), c.expected)
                << (version == JetVersion::Jet3 ? "Jet 3" : "Jet 4");
        }
    }
}

TEST_F(ConverterSource, StepFailsWhenTheInputDoesNotOpen)
{
    hrb::conv::FileSource source(QString::fromLatin1(convtest::kPassword));
    EXPECT_FALSE(source.convertStep(1, QStringLiteral("a"), QStringLiteral("b"), {}));
}

} // namespace

namespace {

struct CraftedInputCase
{
    const char *name;
    hrb::test::CraftedSchema kind;
};
HRB_CASE_FIXTURE(CraftedInput, ConvFixture, CraftedInputCase)

// A crafted file of this release as the input: the stat1 file killed the
// converter inside the engine, and the view passed as a file of this
// release. Each now stops at the input's check with the message, and
// nothing is written.
TEST_P(CraftedInput, IsRefusedAsUnreadableAndNothingIsWritten)
{
    const QString input = folder.filePath(QStringLiteral("in/default.hrb"));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("in")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(newDataFile(input));
    ASSERT_EQ(hrb::conv::createAllTables(input, QString::fromLatin1(convtest::kPassword)), QString());
    ASSERT_TRUE(hrb::test::addCraftedSchema(input, convtest::kPassword, GetParam().kind));
    QFile in(input);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    hrb::test::MessageBoxRecorder boxes;
    hrb::conv::runHrbConv({QStringLiteral("-in"), input, QStringLiteral("-out"),
                              folder.filePath(QStringLiteral("out")), QStringLiteral("-setup")},
        0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("入力ファイルを読み込めません。")});
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("out"))).isEmpty());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CraftedInput,
    testing::Values(
        CraftedInputCase {"StatisticsDividingByZero", hrb::test::CraftedSchema::VersionStatistics},
        CraftedInputCase {"VersionTableAView", hrb::test::CraftedSchema::VersionView},
        CraftedInputCase {"TableFromQuery", hrb::test::CraftedSchema::TableFromQuery},
        CraftedInputCase {"HeaderPageSize512", hrb::test::CraftedSchema::HeaderPageSize}),
    hrb::test::byCaseName);

} // namespace
