/*
 * Tests the password helpers, the login loop and the login dialog. hashPassword makes a salted
 * stored form that isHashed recognises. matches checks typed text against either that form or a
 * clear value. runLoginLoop takes answers from an AskPassword callback until one matches or the
 * answer is empty. Script supplies those answers in order and records each pause the loop asks
 * for. MessageBoxRecorder captures the error boxes so they are never shown.
 */
#include "app/startup/LoginFlow.h"
#include "app/startup/PasswordHash.h"
#include "app/ui/LoginDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace hrb::login;

// The stored form must fit the 50-character column and must not hold the clear text. A match needs
// the exact case and length, so an empty text fails.
TEST(PasswordHash, StoredFormFitsTheFieldAndOnlyTheExactTextOpensIt)
{
    const QString stored = hashPassword(QStringLiteral("Secret9"));
    EXPECT_TRUE(isHashed(stored));
    EXPECT_LE(stored.size(), 50); // LoginPassword is Text 50
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret9")));
    EXPECT_TRUE(matches(QStringLiteral("Secret9"), stored));
    EXPECT_FALSE(matches(QStringLiteral("secret9"), stored));
    EXPECT_FALSE(matches(QStringLiteral("Secret"), stored));
    EXPECT_FALSE(matches(QString(), stored));
    // Each hash has its own salt.
    EXPECT_NE(hashPassword(QStringLiteral("Secret9")), stored);
    // Non-ASCII text survives the hash: the same text matches its own fresh hash.
    EXPECT_TRUE(matches(QStringLiteral("パス"), hashPassword(QStringLiteral("パス"))));
}

// isHashed rejects this value, so it is compared as clear text, and both case and a trailing space
// make it fail.
TEST(PasswordHash, ClearRowOfAnOlderFileComparesExactly)
{
    EXPECT_FALSE(isHashed(QStringLiteral("AbC")));
    EXPECT_TRUE(matches(QStringLiteral("AbC"), QStringLiteral("AbC")));
    EXPECT_FALSE(matches(QStringLiteral("abc"), QStringLiteral("AbC")));
    EXPECT_FALSE(matches(QStringLiteral("AbC "), QStringLiteral("AbC")));
}

namespace {
// The lambdas capture this, so a Script must outlive the loop that calls them.
struct Script
{
    QList<std::optional<QString>> answers;
    int asked = 0;
    QList<int> waits;

    AskPassword ask()
    {
        // value() gives nullopt once the list runs out. asked still counts that call, and the loop
        // treats nullopt as a cancel.
        return [this]() -> std::optional<QString> { return answers.value(asked++, std::nullopt); };
    }
    Wait wait()
    {
        return [this](int ms) { waits.append(ms); };
    }
};
} // namespace

// With no stored password the loop succeeds without calling ask at all.
TEST(LoginLoop, EmptyStoredPasswordAsksNothing)
{
    hrb::test::MessageBoxRecorder boxes;
    Script script;
    EXPECT_TRUE(runLoginLoop(QString(), script.ask(), script.wait()));
    EXPECT_EQ(script.asked, 0);
}

TEST(LoginLoop, WrongTextsAreRefusedWithAGrowingPauseUntilTheRightOne)
{
    hrb::test::MessageBoxRecorder boxes;
    Script script;
    script.answers = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("Pw")};
    EXPECT_TRUE(runLoginLoop(hashPassword(QStringLiteral("Pw")), script.ask(), script.wait()));
    EXPECT_EQ(script.asked, 4);
    EXPECT_EQ(boxes.texts(), QStringList(3, QStringLiteral("パスワードが違います。")));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("ドミバ"));
    // The pause doubles with each wrong text. The tenth gives 16000 ms rather than the 512000 that
    // doubling from 1000 would reach, so the pause stops growing.
    EXPECT_EQ(script.waits, (QList<int> {1000, 2000, 4000}));
    EXPECT_EQ(delayAfterWrongAttempt(10), 16000);
}

TEST(LoginLoop, CancelEndsTheProgram)
{
    hrb::test::MessageBoxRecorder boxes;
    Script script;
    script.answers = {QStringLiteral("wrong"), std::nullopt};
    // Here the stored value is clear text. One wrong answer gives one box, and the cancel that
    // follows returns false.
    EXPECT_FALSE(runLoginLoop(QStringLiteral("Pw"), script.ask(), script.wait()));
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST(LoginDlg, TypedTextIsTakenOnOkAndTheDataFolderMadeSure)
{
    hrb::test::TempProgramFolder folder;
    // The data folder is removed first, so its existence after OK shows the dialog made it.
    QDir(folder.dataFolder()).removeRecursively();
    // The second argument picks the title: 1 gives the login screen and 0 gives the password
    // confirmation.
    CLoginDlg dialog(nullptr, 1, folder.path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ドミバ - ログイン画面"));
    EXPECT_EQ(
        CLoginDlg(nullptr, 0, folder.path()).windowTitle(), QStringLiteral("ドミバ - パスワード確認画面"));
    dialog.show();
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("Abc1"));
    hrb::test::saveScreenshot(&dialog, QStringLiteral("login-dialog"));
    QPushButton *ok = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("OK"))
            ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strLoginText, QStringLiteral("Abc1"));
    EXPECT_TRUE(QDir(folder.dataFolder()).exists());
}
