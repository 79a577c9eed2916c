/*
 * Builds the main window's layout from the controls alone, filled with Japanese sample genres,
 * tabs and form fields, and saves a screenshot for visual checking. The assertions only confirm
 * the selected genre, the card form, the visible record bar and the menu bar height before the
 * capture.
 */
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/TabView.h"
#include "platform/testing/Screenshot.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Draws a 32 by 32 transparent pixmap holding an antialiased rounded square in the given colour
// with a darker outline. The same icon is passed for both icon arguments of each item.
QIcon genreIcon(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker());
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    return QIcon(pixmap);
}

} // namespace

// The main window's arrangement made of the controls alone: the tool bar,
// the genre list on the left, and on the right the information bar, the tabs
// and the edit bar with the record bar.
TEST(Composition, MainWindowControlsRenderJapaneseCaptions)
{
    QWidget window;
    window.resize(860, 520);
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *menuBar = new CHrbMenuBar;
    outer->addWidget(menuBar);

    auto *splitter = new QSplitter;
    outer->addWidget(splitter, 1);
    auto *genres = new CHrbGenreListView;
    splitter->addWidget(genres);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *info = new CHrbInfomationBar;
    auto *tabs = new CHrbTabView;
    auto *editBar = new CHrbEditBar;
    rightLayout->addWidget(info);
    rightLayout->addWidget(tabs, 1);
    rightLayout->addWidget(editBar);
    splitter->addWidget(right);
    // 170 + 690 = 860, the window's width.
    splitter->setSizes({ 170, 690 });

    const struct
    {
        const char *path;
        QColor color;
    } entries[] = {
        { "口座$/定期預金", QColor(70, 130, 200) },
        { "口座$/自動引落", QColor(70, 130, 200) },
        { "口座$/口座", QColor(70, 130, 200) },
        { "資産$/土地", QColor(60, 160, 90) },
        { "資産$/建物", QColor(60, 160, 90) },
        { "記録$/ゴルフ", QColor(210, 140, 50) },
        { "記録$/日記", QColor(210, 140, 50) },
    };
    // Each path has the form group$/genre, which the genre list files under its group.
    for (const auto &e : entries)
        genres->InsertItem(
            new CTreeListItem(QString::fromUtf8(e.path), genreIcon(e.color), genreIcon(e.color)));
    genres->SetSelectItem(QStringLiteral("資産$/建物"));
    info->SetText(QStringLiteral("建物"));

    auto *card = new QWidget(tabs);
    auto *form = new QFormLayout(card);
    form->addRow(QStringLiteral("名称："), new QLineEdit(QStringLiteral("本宅")));
    form->addRow(QStringLiteral("所在地："), new QLineEdit(QStringLiteral("東京都千代田区")));
    auto *list = new QWidget(tabs);
    tabs->CreateItem(QStringLiteral("カード表示"), card);
    tabs->CreateItem(QStringLiteral("一覧表示"), list);
    // Twelve records (0 to 11), shown at position 2.
    editBar->SetScrollRange(0, 11, false);
    editBar->SetScrollPos(2);

    window.show();
    // Lets layout and painting finish before the states are read and the window is captured.
    QApplication::processEvents();

    EXPECT_EQ(genres->GetSelectItem(), QStringLiteral("資産$/建物"));
    EXPECT_EQ(tabs->GetCardForm(), card);
    EXPECT_TRUE(editBar->recordBar().isVisible());
    EXPECT_EQ(menuBar->height(), 46);

    // An empty path counts as a failed capture.
    const QString path = hrb::test::saveScreenshot(&window, QStringLiteral("gui_controls_main_window"));
    EXPECT_FALSE(path.isEmpty());
    // The tabs are cleared before the two pages are deleted, so the tab view no longer lists pages
    // that are gone.
    tabs->RemoveAll();
    delete card;
    delete list;
}
