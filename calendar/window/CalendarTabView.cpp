/*
 * Builds the view-type tab bar above the calendar page and keeps the two in step. A tab click
 * changes the page's type, and a type change the page makes itself selects the matching tab
 * without echoing back. resizeEvent lays the tabs across the top and fits the page below them.
 */
#include "calendar/window/CalendarTabView.h"

#include "calendar/window/HrbCalendarDlg.h"
#include "gui/controls/ColorTabCtrl.h"

#include <QSignalBlocker>
#include <QStyle>

CCalendarTabView::CCalendarTabView(const QString &iniPath, QWidget *parent)
    : QWidget(parent)
{
    m_tab = new CColorTabCtrl(this);
    for (const QString &caption : {QStringLiteral("日"), QStringLiteral("週"), QStringLiteral("月")})
        m_tab->addTab(caption);
    m_dialog = iniPath.isEmpty() ? new CHrbCalendarDlg(this) : new CHrbCalendarDlg(iniPath, this);
    // Tab indexes equal enumCalendarType values, so the grid's type is the tab to select.
    m_tab->setCurrentIndex(m_dialog->Grid()->GetType());
    connect(m_tab, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_dialog->Grid()->GetType())
            m_dialog->SetCalendarType(enumCalendarType(index));
    });
    connect(m_dialog, &CHrbCalendarDlg::calendarTypeChanged, this, [this](int type) {
        // Blocked so that moving the tab does not emit currentChanged and set the same type a
        // second time.
        const QSignalBlocker blocker(m_tab);
        m_tab->setCurrentIndex(type);
    });
}

CCalendarTabView::~CCalendarTabView() = default;

void CCalendarTabView::UpdateAppearance()
{
    m_dialog->UpdateAppearance();
}

void CCalendarTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int tabHeight = m_tab->sizeHint().height();
    m_tab->setGeometry(0, 0, width(), tabHeight);
    // The page sits 4 pixels below the tabs and is inset by the style's frame width on the left,
    // right and bottom; std::max keeps both sizes at least 1 pixel in a tiny window.
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_dialog->setGeometry(
        edge, tabHeight + 4, std::max(1, width() - 2 * edge), std::max(1, height() - tabHeight - 4 - edge));
}
