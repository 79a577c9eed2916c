#include "app/startup/ColorText.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/SplashWindow.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

struct ColorCase
{
    const char *name;
    const char *text;
    int r, g, b;
};

HRB_CASE_SUITE(ColorText, ColorCase)

TEST_P(ColorText, ThreeNumbersModulo256)
{
    EXPECT_EQ(ParseColorText(QString::fromLatin1(GetParam().text)),
        QColor(GetParam().r, GetParam().g, GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorText,
    ::testing::Values(ColorCase {"three", "51,51,153", 51, 51, 153},
        ColorCase {"two_numbers", "0,128", 0, 128, 0}, ColorCase {"over_255_wraps", "300,0,0", 44, 0, 0},
        ColorCase {"blanks", " 1 , 2 , 3", 1, 2, 3}, ColorCase {"empty", "", 0, 0, 0},
        ColorCase {"not_numbers", "red,green", 0, 0, 0}),
    hrb::test::byCaseName);

TEST(AboutDlg, ShowsTheRegisteredUserOrNothing)
{
    hrb::test::TempProgramFolder folder;
    {
        CAboutDlg without(nullptr, folder.iniFile());
        EXPECT_TRUE(without.userName().isEmpty());
        EXPECT_TRUE(without.organization().isEmpty());
    }
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), "[UserInfo]\nUserName=山田太郎\nOrganization=山田商店\n"));
    CAboutDlg dialog(nullptr, folder.iniFile());
    EXPECT_EQ(dialog.userName(), QStringLiteral("山田太郎"));
    EXPECT_EQ(dialog.organization(), QStringLiteral("山田商店"));
    dialog.show();
    hrb::test::saveScreenshot(&dialog, QStringLiteral("about-dialog"));
}

TEST(SplashWindow, PictureFromTheFileBesideTheProgramElseBuiltIn)
{
    hrb::test::TempProgramFolder folder;
    const QPixmap builtIn = CSplashWindow::loadPicture(folder.path());
    EXPECT_FALSE(builtIn.isNull());

    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("HrbSplash.bmp")), "BMP"));
    EXPECT_EQ(CSplashWindow::loadPicture(folder.path()).size(), QSize(400, 300));
}

// The splash was shown and left to the event loop, which the start's work
// keeps away for seconds: it stayed black until the main window came and
// closed it. On its return from being shown, its picture is on the screen.
TEST(SplashWindow, IsOnTheScreenBeforeTheStartsWorkGoesOn)
{
    hrb::test::TempProgramFolder folder;
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("HrbSplash.bmp")), "BMP"));
    QWidget main; // the main window, built but not yet shown
    CSplashWindow::ShowSplashScreen(&main, folder.path());
    CSplashWindow *splash = CSplashWindow::current();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->windowHandle() && splash->windowHandle()->isExposed());
    const QImage shown = splash->screen()->grabWindow(0).toImage();
    const QRect where = splash->frameGeometry();
    for (const QPoint &p :
        {where.center(), where.topLeft() + QPoint(3, 3), where.bottomRight() - QPoint(3, 3)})
        EXPECT_EQ(shown.pixelColor(p), QColor(0, 160, 0)) << p.x() << "," << p.y();
    EXPECT_FALSE(main.isVisible());
    delete splash;
}

TEST(SplashWindow, DisabledSplashShowsNothing)
{
    CSplashWindow::EnableSplashScreen(false);
    CSplashWindow::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWindow::current(), nullptr);
    CSplashWindow::EnableSplashScreen(true);
    CSplashWindow::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWindow::current(), nullptr);
    hrb::test::saveScreenshot(CSplashWindow::current(), QStringLiteral("splash"));
    delete CSplashWindow::current();
}
