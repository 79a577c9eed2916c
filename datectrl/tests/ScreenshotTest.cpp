/*
 * Builds a card with three labelled date controls and a still picture of the recurrence settings
 * dialog beside them. It then saves the card as a screenshot and checks that the image loads.
 */
#include "ControlFixture.h"

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "datectrl/HrbCalRegNotify.h"
#include "datectrl/HrbRegSetDlg.h"
#include "datectrl/HrbStrEdit.h"
#include "platform/testing/Screenshot.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>

namespace {

// A card as a genre shows it: a plain, a notify and a recurring date in era
// notation, and beside them the recurrence settings as the user opens them.
TEST_F(ControlFixture, CardScreenshot)
{
    card.resize(900, 200);
    card.setWindowTitle(QStringLiteral("カード表示"));
    // Each row puts its caption at x 12 and its control at x 96, both at the row's y.
    auto addRow = [this](int y, const QString &caption, DateControlBase *control) {
        auto *label = new QLabel(caption, &card);
        label->setGeometry(12, y + 3, 80, 20);
        label->show();
        control->Create(&card);
        control->move(96, y);
        control->show();
    };
    auto *plain = new CHrbCalNorm;
    auto *notify = new CHrbCalNormNotify;
    auto *recurring = new CHrbCalRegNotify;
    addRow(16, QStringLiteral("契約日"), plain);
    addRow(56, QStringLiteral("満期日"), notify);
    addRow(96, QStringLiteral("引落日"), recurring);
    plain->SetChoiceData(0, 2002, 8, 16);
    notify->SetChoiceData(0, 2024, 3, 15, 1);
    recurring->SetChoiceData(0, 2019, 5, 1, 1, -1, hrb::DateTime(2000, 5, 1));

    CHrbRegSetDlg dialog;
    dialog.SetChoiceData(-1, 5, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *shown = new QLabel(&card);
    // The dialog is grabbed while shown and placed as a framed picture 12 pixels from the card's
    // right edge, so one image holds both.
    shown->setPixmap(dialog.grab());
    shown->setGeometry(card.width() - dialog.width() - 12, 16, dialog.width(), dialog.height());
    shown->setFrameShape(QFrame::Box);
    shown->show();
    dialog.hide();
    // The card grows only when the dialog picture plus 40 pixels is taller than the card.
    card.resize(card.width(), qMax(card.height(), dialog.height() + 40));

    const QString path = hrb::test::saveScreenshot(&card, QStringLiteral("datectrl-card"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QImage(path).isNull());
    // k = -1 with base 2000-05-01 gives the yearly text.
    EXPECT_EQ(recurring->recurrenceText()->text(), QStringLiteral("毎年5月1日"));
}

} // namespace
