// The real program, started by the memory-limit test in a process of its
// own: its address space is limited to what it uses plus a margin once the
// main window shows, then the user switches to a large genre, opens the
// calendar, switches to another large genre and previews its catalog; the
// limit is lifted and the same is done again.
//
//   memory_limit_child <program folder> <margin in MB>
//
// One line per step on standard output:
//   step<TAB>list rows or 1/0 for a window shown<TAB>the message boxes, "|" between

#include "app/HrbApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/RightFrame.h"
#include "app/startup/DataFileReadCheck.h"
#include "app/startup/JapaneseQt.h"
#include "app/startup/MemoryUse.h"
#include "gui/controls/ColorPropertySheet.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/TabView.h"
#include "platform/grid/CardGridBase.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/AddressSpaceLimit.h"
#include "platform/testing/DrainEvents.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kDiary = QStringLiteral("記録$/日記・予定");
const QString kHealth = QStringLiteral("健康$/健康状態");
const QString kOther = QStringLiteral("記録$/冠婚葬祭");
const QString kExitQuestion = QStringLiteral("変更を保存しますか？");

class Child
{
public:
    Child(CHrbApp &app, QStringList &boxes)
        : m_app(app)
        , m_frame(*app.mainFrame())
        , m_boxes(boxes)
    { }

    // The genre chosen in the tree as the user does; the rows of its list.
    int select(const QString &genre)
    {
        m_frame.genreList().SetSelectItem(genre);
        hrb::test::drainEvents();
        m_frame.grab();
        hrb::test::drainEvents();
        QWidget *page = m_frame.rightFrame().tabView().GetItem(1);
        const auto *grid = page ? page->findChild<hrb::CardGridBase *>() : nullptr;
        return grid ? grid->rows() : -1;
    }

    // The calendar command; whether its window showed (it is closed again).
    bool calendar()
    {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        clickBar(m_app.m_MenuBarIDs.nCalendarID);
        hrb::test::drainEvents();
        QWidget *shown = newWindow(before, [](QWidget *w) { return w->inherits("CCalendarMainFrame"); });
        if (shown) {
            shown->grab();
            clickBar(m_app.m_MenuBarIDs.nCalendarID);
            hrb::test::drainEvents();
        }
        return shown != nullptr;
    }

    // 印刷 of the shown genre's catalog with 印刷プレビュー: OK on the sheet,
    // OK on the printer dialog; a sheet shown again after a failure is
    // cancelled. Whether the preview showed (it is closed again).
    bool preview()
    {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        int sheets = 0;
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *sheet = qobject_cast<CColorPropertySheet *>(modal)) {
                if (sheet->property("answered").toBool())
                    return;
                sheet->setProperty("answered", true);
                if (++sheets > 1) {
                    sheet->GetButton(CColorPropertySheet::IDCANCEL)->click();
                    return;
                }
                sheet->SetActivePage(0);
                for (QCheckBox *box : sheet->findChildren<QCheckBox *>()) {
                    if (box->text() == QStringLiteral("印刷プレビュー(&V)"))
                        box->setChecked(true);
                }
                sheet->GetButton(CColorPropertySheet::IDOK)->click();
            } else if (auto *printer = qobject_cast<QPrintDialog *>(modal)) {
                printer->accept();
            }
        });
        answer.start();
        clickBar(m_app.m_MenuBarIDs.nPrintID);
        answer.stop();
        hrb::test::drainEvents();
        QWidget *shown = newWindow(before, [](QWidget *w) {
            const auto buttons = w->findChildren<QPushButton *>();
            return std::any_of(buttons.begin(), buttons.end(),
                [](QPushButton *b) { return b->text() == QStringLiteral("次ﾍﾟｰｼﾞ(&N)"); });
        });
        if (shown) {
            shown->grab();
            shown->close();
            hrb::test::drainEvents();
        }
        return shown != nullptr;
    }

    void report(const char *step, int outcome)
    {
        std::printf(
            "%s\t%d\t%s\n", step, outcome, m_boxes.join(u'|').replace(u'\n', u' ').toUtf8().constData());
        std::fflush(stdout);
        m_boxes.clear();
    }

    void exit()
    {
        clickBar(ID_APP_EXIT);
        hrb::test::drainEvents();
    }

private:
    void clickBar(unsigned int id)
    {
        if (QAbstractButton *button = m_frame.toolBar().FindButton(id))
            QTest::mouseClick(button, Qt::LeftButton);
    }

    static QWidget *newWindow(const QList<QWidget *> &before, const std::function<bool(QWidget *)> &is)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !before.contains(w) && is(w))
                return w;
        }
        return nullptr;
    }

    CHrbApp &m_app;
    CMainFrame &m_frame;
    QStringList &m_boxes;
};

} // namespace

int main(int argc, char **argv)
{
    hrb::app::reserveLessAddressSpace();
    hrb::app::useJapaneseSystemLocale();
    QApplication application(argc, argv);
    hrb::app::keepPaintThreads();
    hrb::app::installJapaneseQtTexts(application);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 margin = QByteArray(argv[2]).toLongLong() * 1024 * 1024;

    QStringList boxes;
    hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &request) {
        if (request.text == kExitQuestion)
            return int(hrb::IdNo);
        boxes << request.text;
        return int(
            request.buttons == hrb::MsgButtons::YesNo || request.buttons == hrb::MsgButtons::YesNoCancel
                ? hrb::IdYes
                : hrb::IdOk);
    });
    QTemporaryDir lock;
    CHrbApp app;
    app.setInstanceFolder(lock.path());
    CHrbApp::Services services = CHrbApp::databaseServices();
    services.notify = nullptr;
    if (app.InitInstance(application.arguments(), folder, services) != CHrbApp::Start::Run)
        return 1;
    Child child(app, boxes);
    child.select(kOther);
    child.report("start", 1);
    // The printer support is loaded, as by an earlier print of the session,
    // and the read of every page is over, as a moment after the start.
    {
        QPrinter printer;
    }
    if (hrb::app::DataFileReadCheck *check = app.readCheck())
        check->finish();

    {
        const hrb::test::AddressSpaceLimit limit(margin);
        if (!limit.applied())
            return 3;
        child.report("limited", child.select(kDiary));
        child.report("calendar", child.calendar());
        child.report("limited-other", child.select(kHealth));
        child.report("preview", child.preview());
    }
    child.select(kOther);
    boxes.clear();
    child.report("lifted", child.select(kDiary));
    child.report("lifted-other", child.select(kHealth));
    child.report("lifted-preview", child.preview());
    child.exit();
    return 0;
}
