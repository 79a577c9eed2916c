#include "calendar/window/CalendarMainFrame.h"

#include "calendar/window/CalendarTabView.h"
#include "calendar/window/HrbCalendarDlg.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QIcon frameIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 64, 128), 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 5, 26, 24));
    p.fillRect(QRectF(4, 6, 24, 6), QColor(0, 64, 128));
    p.fillRect(QRectF(8, 16, 5, 4), QColor(255, 0, 0));
    p.fillRect(QRectF(19, 16, 5, 4), QColor(0, 156, 255));
    return QIcon(pixmap);
}

} // namespace

CCalendarMainFrame::CCalendarMainFrame(const QString &iniPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("カレンダー"));
    setWindowIcon(frameIcon());
    setMinimumSize(460, 300);
    m_tabView = new CCalendarTabView(iniPath, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabView);
    resize(560, 420);
    m_exists = 1;
}

CCalendarMainFrame::~CCalendarMainFrame() = default;

CHrbCalendarDlg *CCalendarMainFrame::Dialog() const
{
    return m_tabView->Dialog();
}

void CCalendarMainFrame::UpdateAppearance()
{
    m_tabView->UpdateAppearance();
}

void CCalendarMainFrame::OnCalWndEnable(hrb::LParam lParam)
{
    setEnabled(lParam != 0);
}

void CCalendarMainFrame::closeEvent(QCloseEvent *event)
{
    // An unfinished date in the date field keeps the window open.
    if (!Dialog()->ChkDate()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Whoever deletes the window directly (the main frame at exit, as this
    // window's parent) knows it is gone; a window the user closes says so.
    // Not from the destructor: the main frame may be half destroyed then.
    if (event->isAccepted() && m_exists) {
        m_exists = 0;
        if (hrb::MainWindow::window())
            hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_PCALWND_CLEAR")), 0);
    }
}
