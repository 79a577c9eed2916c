// The user's main road through the real program: records typed into two
// real genres, the exit question, and what the next start shows.

#include "app/HrbApp.h"
#include "app/frame/HostAgent.h"
#include "app/frame/RightFrame.h"
#include "app/tests/ProgramFolderTest.h"
#include "app/ui/SplashWindow.h"
#include "calendar/notify/HrbNotifyDlg.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/TabView.h"
#include "host/CalendarDataInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using hrb::test::whenModal;

namespace {

const QString kDiary = QStringLiteral("記録$/日記・予定");
const QString kHealth = QStringLiteral("健康$/健康状態");
const QDate kToday(2026, 12, 14);

// The diary card's contents memo; the health card's name combo and weight.
constexpr int kDiaryContents = 29003;
constexpr int kHealthName = 28024;
constexpr int kHealthWeight = 26005;

// The program over a folder holding the real diary and health genres.
class MainRoad : public ProgramFolderTest<::testing::TestWithParam<bool>>
{
protected:
    hrb::test::FixedClock clock {kToday};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const QString missing = addPlugins(
            hrb::test::buildPath(QStringLiteral("bin")), {"HrbDialy.so", "HrbHealth.so"}, Put::Link);
        if (!missing.isEmpty())
            GTEST_SKIP() << "genre missing: " << missing.toStdString();
    }

    void start(const CHrbApp::Services &services)
    {
        renewApp();
        ASSERT_EQ(app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services), CHrbApp::Start::Run);
        QCoreApplication::processEvents();
    }
    CHrbGenreModuleAgent &host() { return static_cast<HostAgent &>(app->agent()).agent(); }

    void select(const QString &genre)
    {
        frame().genreList().SetSelectItem(genre);
        QCoreApplication::processEvents();
        ASSERT_GE(host().ActiveIndex(), 0);
        ASSERT_EQ(host()[host().ActiveIndex()].Name(), genre);
    }
    int count(const QString &genre)
    {
        int n = -1;
        host()[host().IndexOfName(genre)].DataCount(n);
        return n;
    }
    template<class T> T *field(int id)
    {
        auto *area = qobject_cast<QScrollArea *>(frame().rightFrame().tabView().GetCardForm());
        QWidget *card = area ? area->widget() : nullptr;
        return card ? qobject_cast<T *>(hrb::controlById(card, id)) : nullptr;
    }
    void type(QWidget *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Japanese arrives from the input method as a committed string.
        QString ascii;
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                ascii += c;
                continue;
            }
            QTest::keyClicks(edit, ascii);
            ascii.clear();
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &commit);
        }
        QTest::keyClicks(edit, ascii);
    }
    void clickEditBar(unsigned int id)
    {
        QAbstractButton *button = frame().rightFrame().editBar().FindButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The comments of the items dated in this week (notify-flagged only).
    QStringList notifyComments()
    {
        hrb::DateTime from(QDateTime(kToday.addDays(-3), QTime(0, 0)));
        hrb::DateTime to(QDateTime(kToday.addDays(3), QTime(23, 59)));
        CalendarItemList items;
        EXPECT_EQ(host().GetNotifyData(from, to, &items, 1), 1);
        QStringList comments;
        for (CCalendarDataInfo *item : std::as_const(items)) {
            comments << item->GetComment();
            delete item;
        }
        return comments;
    }
};

} // namespace

TEST_P(MainRoad, RecordsTypedAndSavedAreThereAfterTheRestartOnlyWhenKeptAtExit)
{
    const bool keep = GetParam();
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr; // nothing is due in a new data file
    start(services);
    ASSERT_FALSE(HasFatalFailure());

    // A diary entry for today, notified (a new diary card's default).
    select(kDiary);
    ASSERT_EQ(count(kDiary), 0);
    type(field<QPlainTextEdit>(kDiaryContents), QStringLiteral("歯医者の予約"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kDiary), 1);

    // A health record.
    select(kHealth);
    ASSERT_EQ(count(kHealth), 0);
    auto *name = field<QComboBox>(kHealthName);
    ASSERT_NE(name, nullptr);
    type(name->lineEdit(), QStringLiteral("太郎"));
    type(field<QLineEdit>(kHealthWeight), QStringLiteral("62.5"));
    clickEditBar(app->m_EditBarIDs.nWriteID);
    EXPECT_EQ(count(kHealth), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    boxes.answer(keep ? hrb::IdYes : hrb::IdNo);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("変更を保存しますか？")});
    boxes.clear();
    app.reset();

    // The next start, with the real start-up notification.
    QStringList listed;
    bool notified = false;
    if (keep) {
        whenModal([&](QWidget *dialog) {
            auto *notify = qobject_cast<CHrbNotifyDlg *>(dialog);
            ASSERT_NE(notify, nullptr);
            notified = true;
            for (CCalendarDataInfo *item : notify->Items())
                listed << item->GetComment();
            hrb::test::saveScreenshot(notify, QStringLiteral("main-road-startup-notification"));
            QTest::mouseClick(notify->CancelButton(), Qt::LeftButton);
        });
    }
    start(keep ? CHrbApp::databaseServices() : services);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();

    if (!keep) {
        EXPECT_TRUE(notifyComments().isEmpty());
    } else {
        ASSERT_TRUE(notified) << "the start-up notification did not come up";
        EXPECT_EQ(listed.size(), 1) << listed.join(u'\n').toStdString();
        EXPECT_TRUE(listed.value(0).contains(QStringLiteral("歯医者の予約")))
            << listed.value(0).toStdString();
        const QStringList comments = notifyComments();
        ASSERT_EQ(comments.size(), 1);
        EXPECT_TRUE(comments[0].contains(QStringLiteral("歯医者の予約"))) << comments[0].toStdString();
    }

    // The cards show what was typed, or the empty start-up state.
    select(kDiary);
    EXPECT_EQ(count(kDiary), keep ? 1 : 0);
    auto *contents = field<QPlainTextEdit>(kDiaryContents);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->toPlainText(), keep ? QStringLiteral("歯医者の予約") : QString());
    select(kHealth);
    EXPECT_EQ(count(kHealth), keep ? 1 : 0);
    ASSERT_NE(field<QComboBox>(kHealthName), nullptr);
    EXPECT_EQ(field<QComboBox>(kHealthName)->currentText(), keep ? QStringLiteral("太郎") : QString());
    ASSERT_NE(field<QLineEdit>(kHealthWeight), nullptr);
    // The genre shows weights with two decimals.
    EXPECT_EQ(field<QLineEdit>(kHealthWeight)->text(), keep ? QStringLiteral("62.50") : QString());
    hrb::test::saveScreenshot(
        &frame(), keep ? QStringLiteral("main-road-kept") : QStringLiteral("main-road-discarded"));
    if (!keep)
        return;

    // Only looking at records is no change to ask about at exit.
    ASSERT_TRUE(frame().close());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    app.reset();

    // The day before, the entry is not yet due (the notification looks at
    // the day itself by default).
    hrb::Clock::setFixed(QDateTime(kToday.addDays(-1), QTime(9, 0)));
    int due = -1;
    services.notify = [&due](QWidget *mainWindow, const hrb::app::AppSettings &settings) {
        CHrbNotifyDlg dialog(
            mainWindow, HrbNotifySettings {settings.notifyDayKind, settings.notifyDayAmount});
        due = dialog.CollectItems();
    };
    start(services);
    hrb::Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    EXPECT_EQ(due, 0);
}

INSTANTIATE_TEST_SUITE_P(ExitAnswer, MainRoad, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Yes" : "No"; });
