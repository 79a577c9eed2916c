/*
 * Shows the calendar items due for notification between today and a horizon taken from the notify
 * settings, one grid row per item, and lets the user pick which ones to be reminded of again.
 * Check runs CollectItems, which asks the main window's genre agent for the items and fills the
 * grid, and opens the dialog only when there is at least one item. Column 0 holds a check box that
 * starts checked, column 1 an owner-drawn icon, and column 2 the genre name and comment. On OK,
 * OnRenotify clears the notify state of each unchecked item and sends the change messages before
 * the dialog closes.
 */
#include "calendar/notify/HrbNotifyDlg.h"

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"
#include "platform/winmsg/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Size of the icon drawn in column 1, in pixels; each item row is also kept at least this tall.
constexpr int kIconSize = 16;

CHrbGenreModuleAgent *agentOfMainWindow()
{
    // Null when there is no main window; callers then skip all agent work.
    return hrb::MainWindow::window() ? CHrbGenreModuleAgent::FromMainWindow() : nullptr;
}

} // namespace

CHrbNotifyDlg::CHrbNotifyDlg(QWidget *parent, const HrbNotifySettings &settings)
    : QDialog(parent)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("通知"));
    m_grid = new CNotifyGrid(this);
    m_ok = new QPushButton(QStringLiteral("確認"), this);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_ok->setDefault(true);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFixedHeight(std::max(16, m_statusBar->sizeHint().height()));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 0, 0);
    outer->addLayout(body, 1);
    outer->addWidget(m_statusBar);
    resize(420, 300);

    connect(m_ok, &QPushButton::clicked, this, &CHrbNotifyDlg::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The grid asks for owner-drawn contents through this signal; the flag argument is not used,
    // so drawCell alone decides what is painted.
    connect(m_grid, &CNotifyGrid::drawCell, this,
        [this](QPainter *painter, int row, int col, const QRect &rect, bool *) {
            drawCell(painter, row, col, rect);
        });
    // Only the check boxes can be changed.
    connect(m_grid, &CNotifyGrid::beforeEdit, this, [](int, int col, bool *cancel) {
        if (col != 0)
            *cancel = true;
    });
}

CHrbNotifyDlg::~CHrbNotifyDlg()
{
    // The dialog owns the items GetNotifyData placed in m_arrItems and deletes them here.
    releaseItems();
}

void CHrbNotifyDlg::releaseItems()
{
    qDeleteAll(m_arrItems);
    m_arrItems.clear();
}

hrb::DateTime CHrbNotifyDlg::GetPostTime(const hrb::DateTime &date, unsigned long kind, unsigned long amount)
{
    const QDate day = date.date();
    QDate result;
    // kind picks the unit: 0 for days, 1 for weeks, 2 for months; any other kind returns the date
    // unchanged.
    switch (kind) {
    case 0:
        result = day.addDays(qint64(amount));
        break;
    case 1:
        result = day.addDays(qint64(amount) * 7);
        break;
    case 2: {
        // Months are added as whole years plus the remainder, carrying into the next year past
        // December. The day is clamped to the month's length: 31 January 2026 plus 1 gives 28
        // February 2026, and 20 November plus 14 gives 20 January two years later.
        int year = day.year() + int(amount / 12);
        int month = day.month() + int(amount % 12);
        if (month > 12) {
            month -= 12;
            ++year;
        }
        const QDate firstOfMonth(year, month, 1);
        result = QDate(year, month, std::min(day.day(), firstOfMonth.daysInMonth()));
        break;
    }
    default:
        return date;
    }
    // The date type ends with 9999; a horizon past it stops there.
    if (!result.isValid() || result > QDate(9999, 12, 31))
        result = QDate(9999, 12, 31);
    return hrb::DateTime(result);
}

QString CHrbNotifyDlg::ReplaceLFCR2Spc(QString text)
{
    // Only CR LF pairs become a single space; a lone LF or CR is left as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

int CHrbNotifyDlg::CollectItems()
{
    hrb::DateTime today(hrb::Clock::today());
    // Negative settings are treated as 0, which makes the horizon today itself.
    hrb::DateTime horizon = GetPostTime(today, unsigned(std::max(0, m_settings.nNotifyDayKind)),
        unsigned(std::max(0, m_settings.nNotifyDayAmount)));
    // The previous list is freed first, so a second call neither leaks nor doubles items; with no
    // agent the list stays empty.
    releaseItems();
    if (CHrbGenreModuleAgent *agent = agentOfMainWindow())
        agent->GetNotifyData(today, horizon, &m_arrItems, 1);
    fillGrid();
    return int(m_arrItems.size());
}

void CHrbNotifyDlg::Check()
{
    if (CollectItems() > 0)
        exec();
}

void CHrbNotifyDlg::fillGrid()
{
    m_grid->setFontSize(12);
    m_grid->setGridWordWrap(true);
    m_grid->setAllowSelection(false);
    m_grid->setAutoSizeMouse(true);
    m_grid->setEllipsis(2);
    m_grid->setOwnerDraw(1);
    m_grid->setHighLight(0);
    m_grid->setBackColorSel(QColor(230, 230, 230));
    m_grid->setGridSelectionMode(1);
    m_grid->setEditable(2);
    m_grid->setGridColor(Qt::white);
    m_grid->setCols(3);
    m_grid->setFixedCols(0);
    m_grid->setRows(int(m_arrItems.size()) + 1);
    m_grid->setFixedRows(1);
    m_grid->setTextMatrix(0, 0, QStringLiteral("再通知"));
    m_grid->setTextMatrix(0, 1, QStringLiteral("種別"));
    m_grid->setTextMatrix(0, 2, QStringLiteral("内容"));
    // Row 0 is the header, so item i sits in row i + 1; with no items, last is 0 and the range
    // setup is skipped.
    const int last = m_grid->rows() - 1;
    if (last >= 1) {
        // Every item starts checked, which means it will be notified again unless the user clears
        // the box.
        m_grid->SetCell(CVSFlexGrid::CellChecked, 1, 0, last, 0, 1L);
        m_grid->SetCell(
            CVSFlexGrid::CellPictureAlignment, 1, 0, last, 0, long(CVSFlexGrid::AlignCenterCenter));
    }
    CHrbGenreModuleAgent *agent = agentOfMainWindow();
    for (int i = 0; i < m_arrItems.size(); ++i) {
        const CCalendarDataInfo *item = m_arrItems[i];
        QString name;
        // The genre ID is checked against the agent's module count before it is used as an index.
        if (agent && item->GetGenreID() >= 0 && item->GetGenreID() < agent->ModuleCount()) {
            name = (*agent)[item->GetGenreID()].Name();
            // Only the text after the first "$/" mark is shown, e.g. a name "A$/B" becomes "B".
            const qsizetype mark = name.indexOf(QStringLiteral("$/"));
            if (mark >= 0)
                name = name.mid(mark + 2);
        }
        m_grid->setTextMatrix(
            i + 1, 2, name + QStringLiteral("\r\n    ") + ReplaceLFCR2Spc(item->GetComment()));
    }
    m_grid->AutoSizeAll();
    m_grid->setAutoSizeMode(0);
    m_grid->AutoSize(0, 1);
    m_grid->ExtendLastCol();
    for (int r = 1; r < m_grid->rows(); ++r) {
        // Row heights are in twips; each row below the icon's pixel size, converted, is raised to
        // it so the icon fits.
        if (m_grid->rowHeight(r) < m_grid->PixelToTwipsY(kIconSize))
            m_grid->setRowHeight(r, m_grid->PixelToTwipsY(kIconSize));
    }
    m_statusBar->showMessage(QStringLiteral("通知項目は %1件です").arg(m_arrItems.size()));
}

void CHrbNotifyDlg::drawCell(QPainter *painter, int row, int col, const QRect &rect)
{
    // Only icon cells of item rows are painted here; the header row and the other columns are left
    // to the grid.
    if (col != 1 || row < 1 || row > m_arrItems.size())
        return;
    const QIcon icon = m_arrItems[row - 1]->GetIcon();
    if (icon.isNull())
        return;
    // The icon is centred in the cell: a 40-pixel-wide cell places it 12 pixels in from the left.
    icon.paint(painter,
        QRect(rect.left() + (rect.width() - kIconSize) / 2, rect.top() + (rect.height() - kIconSize) / 2,
            kIconSize, kIconSize));
}

void CHrbNotifyDlg::OnOk()
{
    // Notify state is updated before accept closes the dialog; Cancel only rejects and changes
    // nothing.
    OnRenotify();
    accept();
}

void CHrbNotifyDlg::OnRenotify()
{
    CHrbGenreModuleAgent *agent = agentOfMainWindow();
    bool reported = false;
    for (int i = 0; i < m_arrItems.size(); ++i) {
        // A checked row (value 1) is left alone so it will be notified again; only cleared rows
        // are processed.
        if (m_grid->GetCell(CVSFlexGrid::CellChecked, i + 1, 0) == 1)
            continue;
        const CCalendarDataInfo *item = m_arrItems[i];
        if (agent) {
            // The data-changed message goes out once per call, on the first item changed through
            // the agent; the card-update message below is sent for every cleared row, with or
            // without an agent.
            agent->ChangeNotifyState(item->GetGenreID(), item->GetDataID(), item->GetFieldID(), 0);
            if (!reported) {
                hrb::MainWindow::sendCommand(
                    hrb::registerMessage(QStringLiteral("HRB2_DATA_CHANGED_NOTIFY")), 0);
                reported = true;
            }
        }
        hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_UPDATE_CARD_NOTIFY")), 0);
    }
}
