/*
 * Runs the calendar page: a date field with a Move button and previous, today and next buttons
 * above a CCalendarGrid. Each navigation step first drops the cell objects and changes the grid's
 * type or date. UpdateAppearance then refills the cells for every date from the first date to the
 * end date, adding holidays first and then the genre agent's notify data. The items hang on cells
 * through the grid's cell data, while m_cells owns them. The grid's drawCell signal paints each
 * cell's items and records their rectangles, which mouse moves use for tooltips and double clicks
 * use to open a record or a crowded day.
 */
#include "calendar/window/HrbCalendarDlg.h"

#include "calendar/window/RecordPosition.h"
#include "datectrl/HrbCalNormCal.h"
#include "host/GenreModuleAgent.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {

// Height of one item line in a cell, and the least room an item needs.
constexpr int kLineHeight = 17;
constexpr int kIconSize = 16;
// Room above the grid for the date field and the buttons; placeControls starts the grid at this y.
constexpr int kGridTop = 40;

// Paints a transparent 16 x 16 pixmap through the given function, with antialiasing already on,
// and wraps it as an icon.
QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

QIcon holidayIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QPointF(8, 8), 3, 3);
    });
}

QIcon arrowIcon(bool left)
{
    return drawnIcon([left](QPainter &p) {
        QPainterPath path;
        if (left) {
            path.moveTo(4, 8);
            path.lineTo(11, 3);
            path.lineTo(11, 13);
        } else {
            path.moveTo(12, 8);
            path.lineTo(5, 3);
            path.lineTo(5, 13);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(0, 64, 128));
    });
}

QIcon todayIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(QPen(QColor(0, 64, 128), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 10, 10));
        p.fillRect(QRectF(6, 6, 4, 4), QColor(255, 0, 0));
    });
}

QToolButton *makeButton(QWidget *parent, const QIcon &icon, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

} // namespace

// Holidays come from the default source; the other constructor hands iniPath to m_holiday.
CHrbCalendarDlg::CHrbCalendarDlg(QWidget *parent)
    : QWidget(parent)
{
    build();
}

CHrbCalendarDlg::CHrbCalendarDlg(const QString &iniPath, QWidget *parent)
    : QWidget(parent)
    , m_holiday(iniPath)
{
    build();
}

CHrbCalendarDlg::~CHrbCalendarDlg()
{
    // The grid goes with the children after this; it must not point at
    // freed cells while it still might paint.
    ReleaseAllCellObjects();
}

// Order matters: the grid gets its layout before placeControls sizes it, and SetCalendarType then
// does the first fill once the grid has its geometry.
void CHrbCalendarDlg::build()
{
    m_holidayIcon = holidayIcon();
    m_prev = makeButton(this, arrowIcon(true), QStringLiteral("←"), QStringLiteral("前へ"));
    m_today = makeButton(this, todayIcon(), QStringLiteral("□"), QStringLiteral("今日へ"));
    m_next = makeButton(this, arrowIcon(false), QStringLiteral("→"), QStringLiteral("次へ"));
    m_move = new QPushButton(QStringLiteral("移動"), this);
    m_dateField = new CHrbCalNormCal;
    m_dateField->Create(this);
    m_dateField->cancelBkColor(1);
    m_dateField->show();
    m_grid = new CCalendarGrid(this);
    // The filter records the mouse position for double clicks and takes over tooltips; mouse
    // tracking makes mouseMove fire without a button held.
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    m_grid->setMouseTracking(true);

    connect(m_prev, &QToolButton::clicked, this, &CHrbCalendarDlg::OnPrevButton);
    connect(m_next, &QToolButton::clicked, this, &CHrbCalendarDlg::OnNextButton);
    connect(m_today, &QToolButton::clicked, this, &CHrbCalendarDlg::OnTodayButton);
    connect(m_move, &QPushButton::clicked, this, &CHrbCalendarDlg::OnButtonChange);
    connect(m_grid, &CCalendarGrid::drawCell, this,
        [this](QPainter *painter, int row, int col, const QRect &rect, bool *) {
            drawCell(painter, row, col, rect);
        });
    connect(m_grid, &CCalendarGrid::mouseMove, this,
        [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
            UpdateMessageForMouseCursorPos(x, y, m_grid->mouseRow(), m_grid->mouseCol());
        });
    // dblClick carries no position, so the last position the filter stored is used.
    connect(m_grid, &CCalendarGrid::dblClick, this, [this] {
        AccessCalendarDataInfoForMouseCursorPos(
            m_mousePos.x(), m_mousePos.y(), m_grid->mouseRow(), m_grid->mouseCol());
    });
    // Escape (character 27) is swallowed so the grid does not act on it.
    connect(m_grid, &CCalendarGrid::keyPress, this, [](int *character) {
        if (*character == 27)
            *character = 0;
    });

    m_grid->InitializeOnShow();
    m_grid->SetType(CALENDAR_MONTH);
    placeControls();
    SetCalendarType(CALENDAR_MONTH);
}

void CHrbCalendarDlg::placeControls()
{
    const QSize field = m_dateField->size();
    m_dateField->move(0, 0);
    // The Move button sits 4 pixels right of the date field and is at least 22 pixels tall; the
    // three 24 x 24 buttons follow 12 pixels after it, side by side.
    const int x = field.width() + 4;
    const int h = std::max(22, field.height());
    m_move->setGeometry(x, 2, m_move->sizeHint().width(), h - 2);
    int bx = m_move->geometry().right() + 12;
    for (QToolButton *button : {m_prev, m_today, m_next}) {
        button->setGeometry(bx, 1, 24, 24);
        bx += 24;
    }
    m_grid->setGeometry(0, kGridTop, std::max(1, width() - 1), std::max(1, height() - kGridTop - 1));
}

void CHrbCalendarDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
    // Columns and rows are shared out again over the new size.
    m_grid->EqualizeAllColWidthRowHeight();
}

void CHrbCalendarDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape do not close the calendar.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CHrbCalendarDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Kept in viewport pixels, the same coordinates GetCellRect returns.
            m_mousePos = static_cast<QMouseEvent *>(event)->position().toPoint();
            break;
        case QEvent::ToolTip:
            // The tip follows the item under the mouse, nothing else. The view
            // itself would answer with its cells' (empty) tips and hide the
            // item's name again while the mouse still rests on it.
            if (m_tipText.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(
                    static_cast<QHelpEvent *>(event)->globalPos(), m_tipText, m_grid->viewport());
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- navigation -------------------------------------------------------------

void CHrbCalendarDlg::OnPrevButton()
{
    // One step back is a day, seven days or one month, depending on the view.
    switch (m_grid->GetType()) {
    case CALENDAR_DAY:
        AddCalendarDate(0, 0, -1);
        break;
    case CALENDAR_WEEK:
        AddCalendarDate(0, 0, -7);
        break;
    case CALENDAR_MONTH:
        AddCalendarDate(0, -1, 0);
        break;
    }
}

void CHrbCalendarDlg::OnNextButton()
{
    switch (m_grid->GetType()) {
    case CALENDAR_DAY:
        AddCalendarDate(0, 0, 1);
        break;
    case CALENDAR_WEEK:
        AddCalendarDate(0, 0, 7);
        break;
    case CALENDAR_MONTH:
        AddCalendarDate(0, 1, 0);
        break;
    }
}

void CHrbCalendarDlg::OnTodayButton()
{
    SetCalendarDateToday();
}

void CHrbCalendarDlg::OnButtonChange()
{
    // The grid moves only when setDate accepts the field's year, month and day.
    int era = 0, year = 0, month = 0, day = 0;
    m_dateField->GetChoiceData(era, year, month, day);
    hrb::DateTime date;
    if (date.setDate(year, month, day))
        SetCalendarDate(year, month, day);
}

int CHrbCalendarDlg::AddCalendarDate(int years, int months, int days)
{
    // Releasing first also shrinks a day view back to one row before its date changes.
    ReleaseAllCellObjects();
    m_grid->AddDate(years, months, days);
    return UpdateAppearance();
}

int CHrbCalendarDlg::SetCalendarDate(int year, int month, int day)
{
    ReleaseAllCellObjects();
    m_grid->SetDate(year, month, day);
    return UpdateAppearance();
}

int CHrbCalendarDlg::SetCalendarDateToday()
{
    const QDate today = hrb::Clock::today();
    SetCalendarDate(today.year(), today.month(), today.day());
    // Today's cell becomes the grid's current cell when today lies within the period shown.
    int row = 0, col = 0;
    if (m_grid->GetCellPosOfDate(hrb::DateTime(today), row, col)) {
        m_grid->setRow(row);
        m_grid->setCol(col);
    }
    return 1;
}

int CHrbCalendarDlg::SetCalendarType(enumCalendarType type)
{
    ReleaseAllCellObjects();
    m_grid->SetType(type);
    return UpdateAppearance();
}

int CHrbCalendarDlg::SetCalendarTypeAndDate(enumCalendarType type, const hrb::DateTime &date)
{
    ReleaseAllCellObjects();
    m_grid->SetTypeAndDate(type, date);
    UpdateAppearance();
    // Only this path emits calendarTypeChanged; it is the one the page starts itself from a double
    // click, so the tab must follow. Tab clicks use SetCalendarType.
    Q_EMIT calendarTypeChanged(type);
    return 1;
}

// --- filling ----------------------------------------------------------------

int CHrbCalendarDlg::UpdateAppearance()
{
    // The date field follows the grid first, then the cells are refilled.
    UpdateStaticText();
    CreateCalendarObjectsAndInvalidate();
    // The arrows stop at the grid's limits: previous is off when the period begins on 1 January
    // 100, next when it ends on 31 December 9999.
    m_prev->setEnabled(m_grid->GetFirstDate().date() != QDate(100, 1, 1));
    m_next->setEnabled(m_grid->GetEndDate().date() != QDate(9999, 12, 31));
    m_grid->viewport()->setToolTip(QString());
    return 1;
}

int CHrbCalendarDlg::UpdateStaticText()
{
    // The field's era is read and written back unchanged, so only year, month and day follow the
    // grid's current date.
    int era = 1, year = 0, month = 0, day = 0;
    m_dateField->GetChoiceData(era, year, month, day);
    const hrb::DateTime current = m_grid->GetCurrentDate();
    m_dateField->SetChoiceData(era, current.year(), current.month(), current.day());
    return 1;
}

int CHrbCalendarDlg::CreateCalendarObjectsAndInvalidate()
{
    SetAllEventDataToCalendar();
    m_grid->viewport()->update();
    return 1;
}

int CHrbCalendarDlg::SetAllEventDataToCalendar()
{
    // Released here as well because CreateCalendarObjectsAndInvalidate reaches this without a
    // navigation step.
    ReleaseAllCellObjects();
    hrb::DateTime first = m_grid->GetFirstDate();
    hrb::DateTime end = m_grid->GetEndDate();
    // Visits every date from first to end inclusive. The test comes after the fetch, so a one-day
    // period, where first equals end, still gets its date.
    for (hrb::DateTime date = first;;) {
        FetchAndAddEventDataToCalendar(date);
        if (date.date() >= end.date())
            break;
        CCalendarGrid::IncDay(date);
    }
    // Genre items come after holidays, so a holiday line is listed first in its cell.
    RegisterGenreToCalendar(first, end);
    // The day view keeps its item rows at one line each.
    if (m_grid->GetType() != CALENDAR_DAY || m_grid->rows() == 1)
        m_grid->EqualizeRowHeight(0, m_grid->rows() - 1);
    return 1;
}

int CHrbCalendarDlg::FetchAndAddEventDataToCalendar(const hrb::DateTime &date)
{
    const QString name = m_holiday.GetHolidayComment(date, 1);
    // An empty name means the date is no holiday.
    if (!name.isEmpty())
        AddHolidayEventDataToCalendar(date, name);
    return 1;
}

int CHrbCalendarDlg::AddHolidayEventDataToCalendar(const hrb::DateTime &date, const QString &name)
{
    // The unique_ptr frees the item unless a cell takes it.
    auto item = std::make_unique<CCalendarDataInfo>(date, name);
    item->SetIcon(m_holidayIcon);
    if (AddCalendarDataInfo(date, item.get()))
        item.release();
    return 1;
}

int CHrbCalendarDlg::RegisterGenreToCalendar(hrb::DateTime &first, hrb::DateTime &end)
{
    // Without the main window there is no agent, and the calendar shows holidays only.
    CHrbGenreModuleAgent *agent
        = hrb::MainWindow::window() ? CHrbGenreModuleAgent::FromMainWindow() : nullptr;
    if (!agent)
        return 1;
    CalendarItemList items;
    agent->GetNotifyData(first, end, &items, 0);
    for (CCalendarDataInfo *item : std::as_const(items)) {
        // Items no cell takes are deleted here; the rest belong to their cells.
        if (!AddCalendarDataInfo(item->GetDate(), item))
            delete item;
    }
    return 1;
}

int CHrbCalendarDlg::AddCalendarDataInfo(const hrb::DateTime &date, CCalendarDataInfo *item)
{
    int row = 0, col = 0;
    // The day view takes only the current date's items, all in column 0.
    if (m_grid->GetType() == CALENDAR_DAY) {
        if (date.date() != m_grid->GetCurrentDate().date())
            return 0;
        // The last row takes the item while it has no cell yet, which is the case for the first
        // item. Once it has a cell, a new row is added. For example, rows 1 with a holiday at
        // (0,0): a genre item is compared with row 0, then AddItem makes 2 rows and it goes to row
        // 1.
        row = m_grid->rows() - 1;
        if (GetCalendarCellInfo(row, col)) {
            // In the day view every item has a row of its own; the same item
            // twice is shown once, as in the other views.
            for (int r = 0; r <= row; ++r) {
                const CCalendarCellInfo *cell = GetCalendarCellInfo(r, col);
                for (const CCalendarDataInfo *held :
                    cell ? cell->Items().Items() : QList<CCalendarDataInfo *>()) {
                    if (*held == *item)
                        return 0;
                }
            }
            m_grid->AddItem(QString());
            row = m_grid->rows() - 1;
            // Row heights are in twips, so each item row becomes kLineHeight pixels.
            for (int r = 0; r < m_grid->rows(); ++r)
                m_grid->setRowHeight(r, kLineHeight * m_grid->twipsPerPixelY());
        }
    } else if (!m_grid->GetCellPosOfDate(date, row, col)) {
        return 0;
    }
    return AddCalendarDataInfo(row, col, item);
}

int CHrbCalendarDlg::AddCalendarDataInfo(int row, int col, CCalendarDataInfo *item)
{
    if (!m_grid->InCell(row, col))
        return 0;
    if (CCalendarCellInfo *cell = GetCalendarCellInfo(row, col))
        return cell->AddCalendarDataInfo(item);
    // A new cell is dated with the item's date only. m_cells owns it, while the grid holds only
    // its address in cell data.
    auto cell = std::make_unique<CCalendarCellInfo>(hrb::DateTime(item->GetDate().date()));
    cell->AddCalendarDataInfo(item);
    m_grid->setCellData(row, col, reinterpret_cast<qintptr>(cell.get()));
    m_cells.push_back(std::move(cell));
    return 1;
}

CCalendarCellInfo *CHrbCalendarDlg::GetCalendarCellInfo(const hrb::DateTime &date) const
{
    int row = 0, col = 0;
    if (!m_grid->GetCellPosOfDate(date, row, col))
        return nullptr;
    return GetCalendarCellInfo(row, col);
}

CCalendarCellInfo *CHrbCalendarDlg::GetCalendarCellInfo(int row, int col) const
{
    if (!m_grid->InCell(row, col))
        return nullptr;
    return reinterpret_cast<CCalendarCellInfo *>(m_grid->cellData(row, col));
}

int CHrbCalendarDlg::ReleaseAllCellObjects()
{
    // Cell data is cleared before m_cells frees the cells, so the grid never holds a freed
    // address.
    for (int r = 0; r < m_grid->rows(); ++r) {
        for (int c = 0; c < m_grid->cols(); ++c) {
            if (m_grid->cellData(r, c))
                m_grid->setCellData(r, c, 0);
        }
    }
    m_cells.clear();
    // Setting the day type again brings a day view that grew item rows back to its single row.
    if (m_grid->GetType() == CALENDAR_DAY && m_grid->rows() != 1)
        m_grid->SetType(CALENDAR_DAY);
    return 1;
}

// --- drawing and mouse -------------------------------------------------------

void CHrbCalendarDlg::drawCell(QPainter *painter, int row, int col, const QRect &rect)
{
    // Fixed cells, the titles and labels, carry no items.
    if (m_grid->isFixedCell(row, col) || row < m_grid->fixedRows() || col < m_grid->fixedCols())
        return;
    CCalendarCellInfo *cell = GetCalendarCellInfo(row, col);
    if (!cell || cell->ItemCount() == 0)
        return;
    const QFontMetrics metrics(m_grid->font());
    painter->setFont(m_grid->font());
    int y = rect.top();
    // A cell with a label starts its items one font line lower.
    if (!m_grid->textMatrix(row, col).isEmpty())
        y += metrics.height() + 1;
    // The cell counts as fully shown until an item does not fit.
    cell->SetAllItemsShown(1);
    const QList<CCalendarDataInfo *> &items = cell->Items().Items();
    int i = 0;
    for (; i < items.size(); ++i) {
        CCalendarDataInfo *item = items[i];
        // Stops when fewer than 12 pixels remain above the bottom. For example, with top 100,
        // bottom 160 and a 14 pixel label, y starts at 115: items draw at 115 and 132, and 149 is
        // at least 148, so drawing stops.
        if (y >= rect.bottom() - 12)
            break;
        if (!item->GetIcon().isNull())
            item->GetIcon().paint(painter, QRect(rect.left(), y, kIconSize, kIconSize));
        // Text starts 17 pixels in, after the icon, but never past the cell's right edge.
        const int textLeft = std::min(rect.left() + 17, rect.right());
        const QRect textRect(QPoint(textLeft, y), QPoint(rect.right(), std::min(y + 15, rect.bottom())));
        const QString text
            = metrics.elidedText(ReplaceLFCR2Spc(item->GetComment()), Qt::ElideRight, textRect.width());
        painter->setPen(QColor(1, 1, 1));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text);
        const int textWidth = std::min(metrics.horizontalAdvance(text), textRect.width());
        // The rectangle is relative to the cell's top-left, from the cell's left edge to the end
        // of the drawn text. The hit tests at mouse time take cell-relative points.
        item->SetRect(QRect(QPoint(0, y - rect.top()),
            QPoint(std::max(0, textLeft + textWidth - 1 - rect.left()), textRect.bottom() - rect.top())));
        y += kLineHeight;
    }
    if (i < items.size()) {
        cell->SetAllItemsShown(0);
        // An item not drawn is not under the mouse anywhere.
        for (; i < items.size(); ++i)
            items[i]->SetRect(QRect());
        // The red mark tells that the cell holds more items than it shows.
        painter->setPen(QColor(255, 0, 0));
        painter->drawText(rect.adjusted(0, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
            QStringLiteral("▼"));
    }
}

QString CHrbCalendarDlg::ReplaceLFCR2Spc(QString text)
{
    // Only CR LF pairs become spaces; a lone CR or LF stays.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

void CHrbCalendarDlg::UpdateMessageForMouseCursorPos(int x, int y, int row, int col)
{
    QString text;
    // Row and column are negative when the mouse is not over a cell.
    if (row >= 0 && col >= 0) {
        if (const CCalendarCellInfo *cell = GetCalendarCellInfo(row, col)) {
            const QRect rect = m_grid->GetCellRect(row, col);
            text = ReplaceLFCR2Spc(cell->GetComment(x - rect.left(), y - rect.top()));
        }
    }
    // Unchanged text returns early, so the tip is not shown again on every mouse move.
    if (text == m_tipText)
        return;
    m_tipText = text;
    m_grid->viewport()->setToolTip(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else if (m_grid->viewport()->isVisible())
        QToolTip::showText(m_grid->viewport()->mapToGlobal(QPoint(x, y)), text, m_grid->viewport());
}

int CHrbCalendarDlg::AccessCalendarDataInfoForMouseCursorPos(int x, int y, int row, int col)
{
    CCalendarCellInfo *cell = GetCalendarCellInfo(row, col);
    if (!cell)
        return 0;
    // When every item is drawn, the item clicked opens. In the day view each row holds one item,
    // so the first is the one; otherwise the item under the point is used.
    if (cell->IsAllItemsShown()) {
        const CCalendarDataInfo *item = nullptr;
        if (m_grid->GetType() == CALENDAR_DAY) {
            item = cell->Items().GetAt(0);
        } else {
            const QRect rect = m_grid->GetCellRect(row, col);
            item = cell->GetCalendarDataInfo(x - rect.left(), y - rect.top());
        }
        if (item)
            ChangeGenreAndRecordOfMainDisplay(item);
        return 1;
    }
    // A crowded cell opens its date in the day view, and the tab follows through
    // calendarTypeChanged.
    SetCalendarTypeAndDate(CALENDAR_DAY, cell->GetDate());
    return 1;
}

int CHrbCalendarDlg::ChangeGenreAndRecordOfMainDisplay(const CCalendarDataInfo *item)
{
    // Holidays carry no genre.
    if (!item || item->GetGenreID() < 0 || item->GetDataID() < 0)
        return 0;
    CHrbGenreModuleAgent *agent
        = hrb::MainWindow::window() ? CHrbGenreModuleAgent::FromMainWindow() : nullptr;
    // With no agent or an unknown genre, the main window is only brought forward.
    if (!agent || item->GetGenreID() >= agent->ModuleCount()) {
        if (QWidget *main = hrb::MainWindow::window())
            main->raise();
        return 0;
    }
    // The item names its record by DataID; the genre selects by position.
    const st_HrbGenreModuleInitializeData *data = agent->InitializeData();
    std::optional<int> record;
    // The record position comes from the genre data file and its password; a missing password is
    // passed as an empty one.
    if (data && data->dataFile)
        record = CRecordPosition::FromDataID(QString::fromLocal8Bit(data->dataFile),
            QByteArray(data->password ? data->password : ""), (*agent)[item->GetGenreID()].ID(),
            item->GetDataID());
    if (!record) {
        if (QWidget *main = hrb::MainWindow::window())
            main->raise();
        return 0;
    }
    return ChangeGenreAndRecordOfMainDisplay(item->GetGenreID(), *record);
}

int CHrbCalendarDlg::ChangeGenreAndRecordOfMainDisplay(int genre, int record)
{
    // Negative genre or record numbers are refused.
    if (genre < 0 || record < 0)
        return 0;
    QWidget *main = hrb::MainWindow::window();
    CHrbGenreModuleAgent *agent = main ? CHrbGenreModuleAgent::FromMainWindow() : nullptr;
    if (agent)
        agent->ChangeGenreAndRecord(genre, record);
    if (main) {
        main->raise();
        main->activateWindow();
    }
    return 1;
}

bool CHrbCalendarDlg::ChkDate()
{
    // The calendar window's closeEvent uses this result to decide whether it may close.
    return m_dateField->CheckDate(true);
}
