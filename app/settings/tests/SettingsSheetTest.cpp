/*
 * Drives the settings sheet through real clicks and keystrokes against a temporary program folder,
 * then checks what reached Hrb.ini, the data file and the fake host. The fixture wires each host
 * function to a counter or field, so a test can tell whether a page called back. openSheet shows
 * the sheet and switches tabs with the mouse. Each test opens its own sheet; values that must
 * outlive a sheet are checked in the INI file or by opening a second sheet.
 */
#include "app/backup/tests/BackupTestData.h"
#include "app/settings/HrbSettingSheet.h"

#include "platform/ini/IniFile.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Controls.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/IniText.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/ui/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using hrb::app::NotifySettings;
using hrb::app::SettingsHost;
using namespace hrb::test;

namespace {

// Clicks a check or radio button on its indicator (a stretched button takes
// clicks only on its indicator and text).
void clickIndicator(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    // The point is six pixels from the left edge at half height, so the click lands on the
    // indicator whatever the button's width.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void typeInto(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // The field is emptied by key events rather than setText, as a user would do it.
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key, as typed; Japanese characters come as text of no key.
    for (const QChar c : text) {
        // Below 0x80 the character has a key code; texts such as バックアップ or ソフト take the other
        // branch.
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A program folder with a data file holding a PASSWORD row, and a host of
// five genres in three groups.
class SettingsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        // The data file must exist before a sheet opens, since the password cases and stored()
        // read it with kKey.
        ASSERT_TRUE(addRows(folder.dataFile(), 1));
        host.programFolder = folder.path();
        host.dataFile = folder.dataFile();
        host.password = kKey;
        // The groups in order of appearance are 記録, 資産, 口座 and 保険: 記録 comes twice but is listed
        // once, and a name without $/ is its own group, as the genre test's four rows show.
        host.moduleNames = [] {
            return QStringList {QStringLiteral("記録$/ゴルフ"), QStringLiteral("資産$/土地"),
                QStringLiteral("記録$/日記"), QStringLiteral("口座$/銀行"), QStringLiteral("保険")};
        };
        host.refreshGenreSettings = [this] { ++refreshed; };
        // notify is the application's copy: pages read it here and write it back below, so tests
        // set it before opening and compare it after.
        host.notifySettings = [this] { return notify; };
        host.setNotifySettings = [this](const NotifySettings &n) { notify = n; };
        host.databaseClose = [this] { ++closed; };
        host.setDataChanged = [this] { dataChanged = true; };
        host.login = plainPasswordTable();
    }

    std::unique_ptr<CHrbSettingSheet> openSheet(int page = 0)
    {
        auto sheet = std::make_unique<CHrbSettingSheet>(QStringLiteral("設定"), nullptr, 0, host);
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        // The sheet must be active for the focus checks that compare focusWidget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        if (page != 0) {
            CColorTabCtrl &tabs = sheet->GetTabControl();
            // The tab is switched by a click, so the page is shown the way a user would show it.
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
        }
        return sheet;
    }

    // Returns true only when Apply was enabled before the click and disabled after it, which the
    // tests take as a successful store.
    static bool apply(CHrbSettingSheet &sheet)
    {
        QPushButton *button = sheet.GetButton(CColorPropertySheet::ID_APPLY_NOW);
        if (!button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return !sheet.GetButton(CColorPropertySheet::ID_APPLY_NOW)->isEnabled();
    }

    QString stored() const
    {
        // A failed read yields (unreadable), which no case expects, so a failure shows up as a
        // mismatch.
        return plainPasswordTable().read(folder.dataFile(), kKey).value_or("(unreadable)");
    }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
    SettingsHost host;
    NotifySettings notify;
    int refreshed = 0;
    int closed = 0;
    bool dataChanged = false;
};

TEST_F(SettingsSheetTest, SheetHasItsFourPagesInOrder)
{
    auto sheet = openSheet();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("設定"));
    ASSERT_EQ(sheet->GetTabControl().count(), 4);
    const QStringList tabs {QStringLiteral("全体"), QStringLiteral("ジャンル"), QStringLiteral("通知条件"),
        QStringLiteral("検索結果設定")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheet->GetTabControl().tabText(i), tabs.at(i));
}

TEST_F(SettingsSheetTest, BackupSettingsAreStoredOnApplyAndReadBack)
{
    // The fixed clock makes the default backup name, which is built from the date, the known text
    // checked below.
    const FixedClock clock(QDate(2002, 8, 16));
    const QString target = folder.filePath(QStringLiteral("バックアップ"));
    ASSERT_TRUE(QDir().mkpath(target));
    {
        auto sheet = openSheet();
        CHrbGeneralSetPage &page = sheet->generalPage();
        EXPECT_EQ(control<QLineEdit>(&page, 1001)->text(), folder.dataFolder());
        EXPECT_EQ(control<QLineEdit>(&page, 1002)->text(), QStringLiteral("20020816"));
        // Opening alone leaves Apply disabled.
        EXPECT_FALSE(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW)->isEnabled());

        typeInto(control<QLineEdit>(&page, 1001), target);
        // A name with ソ, whose second Shift-JIS byte is a backslash.
        typeInto(control<QLineEdit>(&page, 1002), QStringLiteral("ソフト"));
        // On failure the recorded message boxes are printed, since a refusal shows one.
        ASSERT_TRUE(apply(*sheet)) << boxes.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(iniText(folder.iniFile(), "Setting", QStringLiteral("BkupFolder")), target);
    EXPECT_EQ(iniText(folder.iniFile(), "Setting", QStringLiteral("BkupFile")), QStringLiteral("ソフト"));
    EXPECT_FALSE(dataChanged) << "settings of the INI file are not data-file changes";

    // A second sheet has to read the stored values back from the INI file.
    auto sheet = openSheet();
    EXPECT_EQ(control<QLineEdit>(&sheet->generalPage(), 1001)->text(), target);
    EXPECT_EQ(control<QLineEdit>(&sheet->generalPage(), 1002)->text(), QStringLiteral("ソフト"));
}

TEST_F(SettingsSheetTest, BrowsingForTheFolderFillsItAndACancelChangesNothing)
{
    std::optional<QString> answer;
    QStringList starts;
    // Each call records its start folder; an empty answer stands for a cancelled browse.
    host.browseFolder = [&](QWidget *, const QString &start) {
        starts.append(start);
        return answer;
    };
    auto sheet = openSheet();
    CHrbGeneralSetPage &page = sheet->generalPage();
    // answer is still empty here, so the field and the Apply button stay as they were.
    QTest::mouseClick(control<QPushButton>(&page, 1004), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(&page, 1001)->text(), folder.dataFolder());
    EXPECT_FALSE(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW)->isEnabled());

    answer = folder.path();
    QTest::mouseClick(control<QPushButton>(&page, 1004), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(&page, 1001)->text(), folder.path());
    // Both calls start at the data folder, because the first, cancelled browse left the field
    // unchanged.
    EXPECT_EQ(starts, QStringList(2, folder.dataFolder()));
    ASSERT_TRUE(apply(*sheet));
    EXPECT_EQ(iniText(folder.iniFile(), "Setting", QStringLiteral("BkupFolder")), folder.path());
}

TEST_F(SettingsSheetTest, BadBackupNamesAndFoldersAreRefused)
{
    const struct
    {
        const char *name;
        QString folder;
        QString file;
        QString message;
        int focus;
    } cases[] = {
        {"forbidden character in the name", folder.dataFolder(), QStringLiteral("a:b"),
            QStringLiteral("ファイル名には以下のものはつかえません。\n\\/:,;*?\"<>|"), 1002},
        {"name of 252 characters", folder.dataFolder(), QString(252, u'x'),
            QStringLiteral("ファイル名が長すぎます。"), 1002},
        {"forbidden character in the folder", folder.dataFolder() + QStringLiteral("*"), QStringLiteral("b"),
            QStringLiteral("フォルダ名には以下のものはつかえません。\n,;*?\"<>|"), 1001},
        {"folder missing", folder.filePath(QStringLiteral("nowhere")), QStringLiteral("b"),
            QStringLiteral("指定されたフォルダは存在しておりません。"), 1001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A fresh sheet for each case, so one refusal does not carry over into the next.
        auto sheet = openSheet();
        CHrbGeneralSetPage &page = sheet->generalPage();
        typeInto(control<QLineEdit>(&page, 1001), c.folder);
        typeInto(control<QLineEdit>(&page, 1002), c.file);
        // OK runs the same checks as Apply, and a refusal has to keep the sheet open.
        QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        EXPECT_EQ(boxes.texts(), QStringList {c.message});
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(&page, c.focus));
        // (missing) is expected: no refused case may write the key.
        EXPECT_EQ(
            iniText(folder.iniFile(), "Setting", QStringLiteral("BkupFile")), QStringLiteral("(missing)"));
    }
}

struct PasswordCase
{
    const char *name;
    // With nullptr the host points at a data file that is never created.
    const char *stored; // nullptr: the data file cannot be read
    const char *oldText, *newText, *confirmText;
    // focus is the control id that must hold focus after a refusal; accepted cases give 0.
    const char *message; // "" when accepted
    const char *storedAfter;
    int focus;
};

HRB_CASE_FIXTURE(PasswordChangeTest, SettingsSheetTest, PasswordCase)

TEST_P(PasswordChangeTest, ChangeIsCheckedAndStored)
{
    const PasswordCase &c = GetParam();
    // A stored text is written first, even an empty one; without one, the change cannot be stored,
    // so the unreadable case gets its failure message.
    if (c.stored)
        ASSERT_TRUE(host.login.write(folder.dataFile(), kKey, QString::fromUtf8(c.stored)));
    else
        host.dataFile = folder.filePath(QStringLiteral("data/unreadable.hrb"));
    auto sheet = openSheet();
    CHrbGeneralSetPage &page = sheet->generalPage();
    typeInto(control<QLineEdit>(&page, 1006), QString::fromUtf8(c.oldText));
    typeInto(control<QLineEdit>(&page, 1009), QString::fromUtf8(c.newText));
    typeInto(control<QLineEdit>(&page, 1012), QString::fromUtf8(c.confirmText));
    // The button is clicked directly rather than through apply(), because refusals are expected
    // here.
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW), Qt::LeftButton);

    // An empty message text means the change is accepted.
    const bool accepted = *c.message == 0;
    EXPECT_EQ(boxes.texts(), accepted ? QStringList() : QStringList {QString::fromUtf8(c.message)});
    if (c.stored) {
        EXPECT_EQ(stored(), QString::fromUtf8(c.storedAfter));
    }
    // A data-file change is expected only when the change is accepted and an old or new password
    // was typed; remove counts through its old text alt although its new text is empty.
    const bool changed = accepted && (*c.oldText || *c.newText);
    EXPECT_EQ(dataChanged, changed) << "only a stored password is a data-file change";
    if (!accepted) {
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(&page, c.focus));
    }
    if (changed) {
        EXPECT_TRUE(control<QLineEdit>(&page, 1006)->text().isEmpty()) << "typed passwords do not stay";
    }
}

// Refusals keep the stored row. A mismatched confirmation sends focus to the new field, 1009, and
// every other refusal sends it to the old field, 1006.
INSTANTIATE_TEST_SUITE_P(Table, PasswordChangeTest,
    ::testing::Values(PasswordCase {"first_password", "", "", "neu", "neu", "", "neu", 0},
        PasswordCase {"change", "alt", "alt", "neu", "neu", "", "neu", 0},
        PasswordCase {"remove", "alt", "alt", "", "", "", "", 0},
        PasswordCase {"wrong_old", "alt", "falsch", "neu", "neu", "パスワードが違います。", "alt", 1006},
        PasswordCase {
            "old_missing_while_one_is_set", "alt", "", "neu", "neu", "パスワードが違います。", "alt", 1006},
        PasswordCase {
            "old_equals_new", "alt", "alt", "alt", "alt", "ﾊﾟｽﾜｰﾄﾞの変更が行われておりません。", "alt", 1006},
        PasswordCase {
            "confirm_differs", "alt", "alt", "neu", "nue", "新ﾊﾟｽﾜｰﾄﾞの入力に誤りがあります。", "alt", 1009},
        PasswordCase {
            "confirm_missing", "alt", "alt", "neu", "", "ﾊﾟｽﾜｰﾄﾞの入力に誤りがあります。", "alt", 1006},
        PasswordCase {"only_confirm", "", "", "", "neu", "ﾊﾟｽﾜｰﾄﾞの入力に誤りがあります。", "", 1006},
        PasswordCase {
            "data_file_unreadable", nullptr, "", "neu", "neu", "パスワードの変更に失敗しました。", "", 1006}),
    hrb::test::byCaseName);

TEST_F(SettingsSheetTest, ANewPasswordOverFourteenCharactersIsToldOnLeavingItsEdit)
{
    auto sheet = openSheet();
    CHrbGeneralSetPage &page = sheet->generalPage();
    QLineEdit *newEdit = control<QLineEdit>(&page, 1009);
    // Fifteen characters is one over the limit of 14 that the other two fields enforce with
    // maxLength; this field instead warns when it loses focus.
    typeInto(newEdit, QString(15, u'p'));
    // Moving focus away triggers the check, and focus is sent back to the new field.
    control<QLineEdit>(&page, 1012)->setFocus();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("パスワード文字数が多すぎます。")});
    EXPECT_EQ(QApplication::focusWidget(), newEdit);
    EXPECT_EQ(control<QLineEdit>(&page, 1006)->maxLength(), 14);
    EXPECT_EQ(control<QLineEdit>(&page, 1012)->maxLength(), 14);
}

TEST_F(SettingsSheetTest, GenreGroupsAreOrderedShownAndStored)
{
    // Sort names 趣味, which is no group of the modules, and leaves out 口座 and 保険, so those two
    // follow in module order.
    hrb::ini::writeText(folder.iniFile(), QStringLiteral("GenreSort"), QStringLiteral("Sort"),
        QStringLiteral("資産,趣味,記録"));
    // Only 記録 is hidden; groups without a key show checked.
    hrb::ini::writeText(
        folder.iniFile(), QStringLiteral("Genre"), QStringLiteral("記録"), QStringLiteral("0"));
    auto sheet = openSheet(1);
    CHrbGenreSetPage &page = sheet->genrePage();
    QListWidget *list = control<QListWidget>(&page, 1007);
    ASSERT_NE(list, nullptr);
    QStringList rows;
    QList<bool> checks;
    for (int i = 0; i < list->count(); ++i) {
        rows.append(list->item(i)->text());
        checks.append(list->item(i)->checkState() == Qt::Checked);
    }
    // Named groups first (a name of no group skipped), then the rest as the
    // modules come.
    EXPECT_EQ(rows,
        (QStringList {
            QStringLiteral("資産"), QStringLiteral("記録"), QStringLiteral("口座"), QStringLiteral("保険")}));
    EXPECT_EQ(checks, (QList<bool> {true, false, true, true}));

    // Move 保険 up once and hide 口座.
    list->setFocus();
    list->setCurrentRow(3);
    // The Up button moves 保険 from row 3 to row 2, and the current row follows it.
    QTest::mouseClick(control<QToolButton>(&page, 1010), Qt::LeftButton);
    EXPECT_EQ(list->currentRow(), 2);
    list->setCurrentRow(3);
    // Row 3 is now 口座, and Space toggles its check.
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(apply(*sheet));

    EXPECT_EQ(iniText(folder.iniFile(), "GenreSort", QStringLiteral("Sort")),
        QStringLiteral("資産,記録,保険,口座"));
    EXPECT_EQ(iniText(folder.iniFile(), "Genre", QStringLiteral("口座")), QStringLiteral("0"));
    EXPECT_EQ(iniText(folder.iniFile(), "Genre", QStringLiteral("記録")), QStringLiteral("0"));
    // Each group gets a key, with 1 for shown and 0 for hidden.
    EXPECT_EQ(iniText(folder.iniFile(), "Genre", QStringLiteral("保険")), QStringLiteral("1"));
    // One refresh for one successful Apply.
    EXPECT_EQ(refreshed, 1);

    // Hiding every group is refused.
    for (int row : {0, 2}) {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("ジャンルグループが選択されていません。")});
    EXPECT_EQ(iniText(folder.iniFile(), "Genre", QStringLiteral("資産")), QStringLiteral("1"));
    // The refused Apply stores nothing and refreshes nothing.
    EXPECT_EQ(refreshed, 1);
}

TEST_F(SettingsSheetTest, NotifyPageShowsWholeWeeksAsWeeksAndStoresIntoTheApplication)
{
    // 14 days is shown as 2 weeks.
    notify = {0, 14, false};
    auto sheet = openSheet(2);
    CHrbNotifyStateSetPage &page = sheet->notifyPage();
    EXPECT_TRUE(control<QRadioButton>(&page, 1008)->isChecked());
    EXPECT_EQ(control<QSpinBox>(&page, 1015)->value(), 2);
    EXPECT_EQ(control<QComboBox>(&page, 1017)->currentText(), QStringLiteral("週間"));
    // Turning 14 days into 2 weeks already differs from the host's values, so the page is modified
    // and Apply can store {1, 2, false}.
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW), Qt::LeftButton);
    EXPECT_EQ(notify, (NotifySettings {1, 2, false}));

    // Choosing no notification keeps kind and amount and only sets the flag, as the next check
    // shows.
    clickIndicator(control<QRadioButton>(&page, 1003));
    EXPECT_FALSE(control<QSpinBox>(&page, 1015)->isEnabled());
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
    EXPECT_EQ(notify, (NotifySettings {1, 2, true}));
    // The notification settings go to the host, never to the data file.
    EXPECT_FALSE(dataChanged);
}

TEST_F(SettingsSheetTest, NotifyPageOnTheDayItselfOpensUnchanged)
{
    notify = {0, 0, false};
    auto sheet = openSheet(2);
    CHrbNotifyStateSetPage &page = sheet->notifyPage();
    EXPECT_TRUE(control<QRadioButton>(&page, 1005)->isChecked());
    // The spin box shows 1, its lowest value, while the stored amount stays 0, so Apply stays
    // disabled.
    EXPECT_EQ(control<QSpinBox>(&page, 1015)->value(), 1);
    EXPECT_FALSE(control<QSpinBox>(&page, 1015)->isEnabled());
    EXPECT_FALSE(sheet->GetButton(CColorPropertySheet::ID_APPLY_NOW)->isEnabled());

    clickIndicator(control<QRadioButton>(&page, 1008));
    QSpinBox *amount = control<QSpinBox>(&page, 1015);
    amount->setFocus();
    amount->selectAll();
    // Typing 3 replaces the selected 1.
    QTest::keyClicks(amount, QStringLiteral("3"));
    QComboBox *kind = control<QComboBox>(&page, 1017);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    // Two steps down from 日 reach ヶ月, kind 2.
    QTest::keyClick(kind, Qt::Key_Down);
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
    EXPECT_EQ(notify, (NotifySettings {2, 3, false}));
}

TEST_F(SettingsSheetTest, ResultPageShowsTheModeInForceAndStoresIt)
{
    const struct
    {
        const char *name;
        const char *writeMode; // nullptr: missing
        int checkedId;
    } cases[] = {{"missing", nullptr, 1030}, {"never", "1", 1029}, {"always", "3", 1031}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no INI file.
        QFile::remove(folder.iniFile());
        if (c.writeMode)
            hrb::ini::writeText(folder.iniFile(), QStringLiteral("ResultSet"), QStringLiteral("WriteMode"),
                QString::fromUtf8(c.writeMode));
        auto sheet = openSheet(3);
        EXPECT_TRUE(control<QRadioButton>(&sheet->resultPage(), c.checkedId)->isChecked());
        EXPECT_FALSE(control<QCheckBox>(&sheet->resultPage(), 1032)->isChecked());
        QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDOK), Qt::LeftButton);
        EXPECT_EQ(
            iniText(folder.iniFile(), "ResultSet", QStringLiteral("DspList")), QStringLiteral("(missing)"))
            << "opening and confirming writes nothing";
    }

    auto sheet = openSheet(3);
    clickIndicator(control<QRadioButton>(&sheet->resultPage(), 1029));
    // The check box marks the page modified too, so DspList is written along with the mode.
    clickIndicator(control<QCheckBox>(&sheet->resultPage(), 1032));
    ASSERT_TRUE(apply(*sheet));
    EXPECT_EQ(iniText(folder.iniFile(), "ResultSet", QStringLiteral("WriteMode")), QStringLiteral("1"));
    EXPECT_EQ(iniText(folder.iniFile(), "ResultSet", QStringLiteral("DspList")), QStringLiteral("1"));
    EXPECT_FALSE(dataChanged);
}

TEST_F(SettingsSheetTest, CancelStoresNothing)
{
    auto sheet = openSheet(3);
    clickIndicator(control<QRadioButton>(&sheet->resultPage(), 1031));
    CColorTabCtrl &tabs = sheet->GetTabControl();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    typeInto(control<QLineEdit>(&sheet->generalPage(), 1002), QStringLiteral("other"));
    // Cancelling after changes on two pages leaves no INI file at all.
    QTest::mouseClick(sheet->GetButton(CColorPropertySheet::IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(QFile::exists(folder.iniFile()));
}

TEST_F(SettingsSheetTest, Screenshots)
{
    const FixedClock clock(QDate(2002, 8, 16));
    notify = {0, 14, false};
    auto sheet = openSheet();
    sheet->resize(420, 360);
    // The backup folder's field spans the page but for the browse button; it
    // was left a narrow strip beside its label.
    auto *folderField = control<QLineEdit>(&sheet->generalPage(), 1001);
    auto *browse = control<QPushButton>(&sheet->generalPage(), 1004);
    QCoreApplication::processEvents();
    // processEvents lets the layout settle first; e.g. a page 400 pixels wide needs field and
    // button together to be at least 320.
    EXPECT_GE(folderField->width() + browse->width(), sheet->generalPage().width() * 8 / 10);
    const char *names[] = {
        "settings_sheet_general", "settings_sheet_genre", "settings_sheet_notify", "settings_sheet_result"};
    for (int i = 0; i < 4; ++i) {
        CColorTabCtrl &tabs = sheet->GetTabControl();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(i).center());
        EXPECT_FALSE(saveScreenshot(sheet.get(), QString::fromUtf8(names[i])).isEmpty());
    }
}

} // namespace
