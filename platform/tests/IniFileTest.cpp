#include "platform/ini/IniFile.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/text/TextCodec.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace hrb;

namespace {
QString readAll(const QString &path)
{
    return readTextFile(path).value_or(QStringLiteral("<missing>"));
}
} // namespace

TEST(Ini, MissingFileReadsAsMissingKeysAndWriteCreatesIt)
{
    test::TempProgramFolder folder;
    const QString ini = folder.iniFile();
    QString text = QStringLiteral("default");
    int number = -5;
    EXPECT_LE(ini::readText(ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), text), 0);
    EXPECT_EQ(text, QStringLiteral("default"));
    EXPECT_LE(ini::readNumber(ini, QStringLiteral("Setting"), QStringLiteral("DoNotNotify"), number), 0);

    EXPECT_EQ(ini::writeNumber(ini, QStringLiteral("Setting"), QStringLiteral("NotifyDayAmount"), 7), 0);
    ini::writeText(ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), QStringLiteral("記録$/ゴルフ"));
    EXPECT_GT(ini::readNumber(ini, QStringLiteral("setting"), QStringLiteral("notifydayamount"), number), 0);
    EXPECT_EQ(number, 7);
    EXPECT_GT(ini::readText(ini, QStringLiteral("Setting"), QStringLiteral("LastSelect"), text), 0);
    EXPECT_EQ(text, QStringLiteral("記録$/ゴルフ"));
}

TEST(Ini, WriteKeepsEveryOtherLineCommentAndOrder)
{
    test::TempProgramFolder folder;
    const QByteArray original = "; settings\r\n"
                                "[Color]\r\n"
                                "ToolBarBGColor = 241,241,241\r\n"
                                "; keep me\r\n"
                                "PlusMoneyColor=0,0,0\r\n"
                                "\r\n"
                                "[Setting]\r\n"
                                "DoNotNotify=0\r\n";
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), original));

    EXPECT_EQ(ini::writeNumber(folder.iniFile(), QStringLiteral("SETTING"), QStringLiteral("DoNotNotify"), 1), 0);
    EXPECT_EQ(ini::writeText(folder.iniFile(), QStringLiteral("Color"), QStringLiteral("MinusMoneyColor"),
                             QStringLiteral("255,0,0")),
              0);
    EXPECT_EQ(ini::writeNumber(folder.iniFile(), QStringLiteral("WindowLocate"), QStringLiteral("Window"), 2), 0);

    EXPECT_EQ(readAll(folder.iniFile()), QStringLiteral("; settings\r\n"
                                                        "[Color]\r\n"
                                                        "ToolBarBGColor = 241,241,241\r\n"
                                                        "; keep me\r\n"
                                                        "PlusMoneyColor=0,0,0\r\n"
                                                        "MinusMoneyColor=255,0,0\r\n"
                                                        "\r\n"
                                                        "[Setting]\r\n"
                                                        "DoNotNotify=1\r\n"
                                                        "\r\n"
                                                        "[WindowLocate]\r\n"
                                                        "Window=2\r\n"));
    QString colour;
    EXPECT_GT(ini::readText(folder.iniFile(), QStringLiteral("Color"), QStringLiteral("ToolBarBGColor"), colour), 0);
    EXPECT_EQ(colour, QStringLiteral("241,241,241"));
}

TEST(Ini, ReadsCp932FilesOfTheEarlierSystemAndRefusesLineBreaks)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"),
                                 encodeCp932(QStringLiteral("[UserInfo]\r\nUserName=山田太郎\r\n"))));
    QString name;
    EXPECT_GT(ini::readText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), name), 0);
    EXPECT_EQ(name, QStringLiteral("山田太郎"));

    EXPECT_NE(ini::writeText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"),
                             QStringLiteral("a\nB=1")),
              0);
    EXPECT_GT(ini::readText(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), name), 0);
    EXPECT_EQ(name, QStringLiteral("山田太郎"));
    int n = 0;
    EXPECT_LE(ini::readNumber(folder.iniFile(), QStringLiteral("UserInfo"), QStringLiteral("UserName"), n), 0);
}
