/*
 * Tests of the converter's path rules, in a temporary program folder that each test puts in use.
 * One test walks checkBeforeConversion through its refusals and its two accepted cases. Another
 * checks how the output path is made from a folder and the input's name. The last checks where the
 * default input and output folder come from in Hrb.ini and beside the converter. SetUp writes
 * in/default.hrb, the input all three share.
 */
#include "converter/ConvPaths.h"

#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class ConvPaths : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A one-byte file is enough for every check below.
        ASSERT_TRUE(folder.writeFile(QStringLiteral("in/default.hrb"), "x"));
        input = folder.filePath(QStringLiteral("in/default.hrb"));
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::ProgramFolderInUse inUse {folder.path()};
    QString input;
};

TEST_F(ConvPaths, ChecksBeforeConversion)
{
    using hrb::conv::checkBeforeConversion;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("out/default.hrb"), "y"));
    const QString out = folder.filePath(QStringLiteral("out"));
    EXPECT_EQ(
        checkBeforeConversion(QString(), out), QStringLiteral("指定された入力ファイルは存在しません。"));
    EXPECT_EQ(checkBeforeConversion(input + QStringLiteral("x"), out),
        QStringLiteral("指定された入力ファイルは存在しません。"));
    EXPECT_EQ(checkBeforeConversion(input, QString()), QStringLiteral("出力先を指定してください。"));
    // The refusal says what to do: more so while the program runs with that
    // file (its start made it while a conversion wrote there).
    const QString moveIt = QStringLiteral("データベースが既に存在します。\n"
                                          "「default.hrb」を別のフォルダに移すか、別の出力先を選んでから、"
                                          "もう一度コンバートしてください。");
    // out already holds a default.hrb, which is the same file name the input would be written as.
    EXPECT_EQ(checkBeforeConversion(input, out), moveIt);
    // Written with a trailing slash it is still the same file.
    EXPECT_EQ(checkBeforeConversion(input, out + QStringLiteral("/")), moveIt);
    {
        // An exclusive flock on default.hrb.lock beside the output marks the file as in use by a
        // running program, which switches the message. The lock is held until the descriptor is
        // closed.
        const int lock = ::open(QFile::encodeName(out + QStringLiteral("/default.hrb.lock")).constData(),
            O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        EXPECT_EQ(checkBeforeConversion(input, out),
            QStringLiteral(
                "データベースが既に存在します。\n"
                "「default.hrb」は起動中のドミバが使っているデータファイルです。ドミバを終了してから、"
                "「default."
                "hrb」を別のフォルダに移すか、別の出力先を選んで、もう一度コンバートしてください。"));
        ::close(lock);
    }
    // Once the descriptor is closed, the lock is gone and the plain refusal returns.
    EXPECT_EQ(checkBeforeConversion(input, out), moveIt);
    // The same file: replaced in place, so no refusal.
    EXPECT_EQ(checkBeforeConversion(input, folder.filePath(QStringLiteral("in"))), QString());
    // A folder without a default.hrb, here not even made, raises no refusal.
    EXPECT_EQ(checkBeforeConversion(input, folder.filePath(QStringLiteral("empty"))), QString());
}

TEST_F(ConvPaths, OutputPathIsFolderAndInputName)
{
    using hrb::conv::outputPathFor;
    EXPECT_EQ(outputPathFor(QStringLiteral("/a/b.hrb"), QStringLiteral("/x")), QStringLiteral("/x/b.hrb"));
    EXPECT_EQ(outputPathFor(QStringLiteral("/a/b.hrb"), QStringLiteral("/x//")), QStringLiteral("/x/b.hrb"));
    // A relative input gives an empty path.
    EXPECT_EQ(outputPathFor(QStringLiteral("b.hrb"), QStringLiteral("/x")), QString());
    // The two paths differ only by a ../in step, and samePath still takes them as one file.
    EXPECT_TRUE(hrb::conv::samePath(input, folder.filePath(QStringLiteral("in/../in/default.hrb"))));
}

TEST_F(ConvPaths, DefaultsComeFromTheSettingsAndTheProgramBeside)
{
    // Before any Hrb.ini is written, both defaults are empty.
    EXPECT_EQ(hrb::conv::defaultInput(), QString());
    EXPECT_EQ(hrb::conv::defaultOutputFolder(), QString());

    ASSERT_TRUE(folder.writeFile(QStringLiteral("v1/Hrb.exe"), "1"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("v2/Hrb"), "2"));
    const QString v1 = folder.filePath(QStringLiteral("v1/Hrb.exe"));
    const QString v2 = folder.filePath(QStringLiteral("v2/Hrb"));
    // Hrb10 names the earlier program and Hrb20 this release's. A default is the data folder
    // beside the named program: v1/Hrb.exe gives v1/data/default.hrb, and v2/Hrb gives v2/data.
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), QStringLiteral("[Path]\nHrb10=%1\nHrb20=%2\n").arg(v1, v2).toUtf8()));
    EXPECT_EQ(hrb::conv::defaultInput(), folder.filePath(QStringLiteral("v1/data/default.hrb")));
    EXPECT_EQ(hrb::conv::defaultOutputFolder(), folder.filePath(QStringLiteral("v2/data")));

    // The program beside the converter comes first.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb"), "2"));
    EXPECT_EQ(hrb::conv::defaultOutputFolder(), folder.filePath(QStringLiteral("data")));

    // A key naming no file gives no default.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Path]\nHrb10=/nowhere/Hrb.exe\n"));
    // Hrb20 is gone from this Hrb.ini as well.
    EXPECT_EQ(hrb::conv::defaultInput(), QString());
}

} // namespace
