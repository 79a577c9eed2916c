#include "converter/ConvSource.h"
#include "converter/GenreTables.h"

#include "ConvFixture.h"

namespace {

using convtest::ConvFixture;
using hrb::conv::SourceKind;

class ConverterSource : public ConvFixture
{
protected:
    SourceKind kindOf(const QString &relative)
    {
        hrb::conv::FileSource source(QString::fromLatin1(convtest::kPassword));
        return source.check(folder.filePath(relative));
    }
};

TEST_F(ConverterSource, TellsTheReleasesApart)
{
    // Only the header of an earlier-release file is looked at.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    ASSERT_TRUE(folder.writeFile(QStringLiteral("jet.hrb"), jet));
    EXPECT_EQ(kindOf(QStringLiteral("jet.hrb")), SourceKind::Earlier);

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

TEST_F(ConverterSource, HasNoRecordReaderYet)
{
    hrb::conv::FileSource source(QString::fromLatin1(convtest::kPassword));
    EXPECT_FALSE(source.convertStep(1, QStringLiteral("a"), QStringLiteral("b"), {}));
}

} // namespace
