/*
 * Shows a row of tabs over a stack of page windows, one per tab in matching order in m_pages; only
 * the active page is shown and enabled, and all pages share the display area below the row. A page
 * is either foreign, handed in with a destroy callback and given back on removal, or made by a
 * factory and owned, deleted on removal. A user's tab change emits selChange first and switches
 * pages only if no receiver marked it handled; changes made in code block the tab row's signals.
 */
#include "gui/controls/TabView.h"

#include "gui/controls/ColorTabCtrl.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

const int kDisplayMargin = 2;

} // namespace

CHrbTabView::CHrbTabView(QWidget *parent)
    : QWidget(parent)
    , m_tabCtrl(new CColorTabCtrl(this))
{
    connect(m_tabCtrl, &QTabBar::currentChanged, this, [this] {
        // A receiver of selChange sets handled to true to do the switch itself.
        bool handled = false;
        Q_EMIT selChange(&handled);
        if (!handled)
            OnSelchange();
    });
}

CHrbTabView::~CHrbTabView()
{
    // Hand the module windows back before Qt would delete them as children.
    RemoveAll();
}

int CHrbTabView::GetItemCount() const
{
    return m_tabCtrl->count();
}

QWidget *CHrbTabView::GetItem(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).window.data() : nullptr;
}

void CHrbTabView::selectTab(int index)
{
    // Programmatic selection is silent, as selecting a tab by message was.
    const QSignalBlocker blocker(m_tabCtrl);
    m_tabCtrl->setCurrentIndex(index);
}

void CHrbTabView::addPage(const QString &title, Page page)
{
    {
        const QSignalBlocker blocker(m_tabCtrl);
        // Blocked because the first tab added becomes current and would report a change.
        m_tabCtrl->addTab(title);
    }
    QWidget *window = page.window;
    m_pages.append(std::move(page));
    // The tab row's height comes from its tabs: a view sized while it had
    // none would otherwise keep a row of no height.
    placeTabRow();
    // With no active page, page 0 is activated; otherwise the new page starts hidden and disabled.
    if (m_nActiveItem >= 0) {
        window->setEnabled(false);
        window->hide();
    } else {
        SetActiveItem(0);
    }
}

int CHrbTabView::CreateItem(const QString &title, QWidget *window, DestroyCallback pfnDestroy)
{
    if (!window)
        return 0;
    addPage(title, Page { window, true, std::move(pfnDestroy) });
    return 0;
}

int CHrbTabView::CreateItem(const QString &title, const PageFactory &factory)
{
    QWidget *window = factory ? factory(this) : nullptr;
    if (!window)
        return 0;
    // The factory's window is made a child, sized to the display area and shown before the page is
    // added.
    if (window->parentWidget() != this)
        window->setParent(this);
    window->setGeometry(DisplayArea());
    window->show();
    addPage(title, Page { window, false, nullptr });
    return 0;
}

int CHrbTabView::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    {
        const QSignalBlocker blocker(m_tabCtrl);
        m_tabCtrl->removeTab(index);
    }
    const Page page = m_pages.takeAt(index);
    if (QWidget *window = page.window) {
        // Foreign windows are hidden, detached and passed to their callback; owned ones are
        // deleted.
        if (page.foreign) {
            window->hide();
            if (window->parentWidget() == this)
                window->setParent(nullptr);
            if (page.destroy)
                page.destroy(window);
        } else {
            delete window;
        }
    }
    // A page removed in front of the active one moves it down by one;
    // without this two pages end up shown.
    if (index < m_nActiveItem)
        --m_nActiveItem;
    const int count = GetItemCount();
    if (count == 0)
        m_nActiveItem = -1;
    else if (m_nActiveItem >= count)
        m_nActiveItem = count - 1;
    SetActiveItem(m_nActiveItem);
    return 1;
}

int CHrbTabView::RemoveAll()
{
    while (GetItemCount() > 0)
        RemoveItem(0);
    m_nActiveItem = -1;
    SetActiveItem(-1);
    return 0;
}

int CHrbTabView::SetActiveItem(int index)
{
    // The tab is selected before the range check, so -1 clears the tab row's selection.
    selectTab(index);
    if (index < 0 || index >= GetItemCount())
        return -1;
    // With a single page the old active page, if any, is the same window, so it is not hidden
    // first.
    if (GetItemCount() != 1) {
        if (QWidget *old = GetItem(m_nActiveItem)) {
            old->setEnabled(false);
            old->hide();
        }
    }
    m_nActiveItem = index;
    if (QWidget *page = GetItem(index)) {
        page->setEnabled(true);
        page->show();
        page->raise();
        page->setFocus();
    }
    layoutPages();
    // Returns -1 in every case.
    return -1;
}

int CHrbTabView::GetActiveItem() const
{
    return m_tabCtrl->currentIndex();
}

int CHrbTabView::SetItemText(const QString &text, int index)
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    m_tabCtrl->setTabText(index, text);
    // Re-activating the page lays the pages out again against the tab row's size hint.
    if (index == m_nActiveItem)
        SetActiveItem(index);
    return 1;
}

QString CHrbTabView::GetItemText(int index) const
{
    // The tab text was read into a buffer of 512 characters.
    return m_tabCtrl->tabText(index).left(511);
}

QWidget *CHrbTabView::GetCardForm() const
{
    QWidget *card = nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        // Later matches overwrite earlier ones, so the last tab with this title wins.
        if (GetItemText(i) == QStringLiteral("カード表示"))
            card = GetItem(i);
    }
    return card;
}

QRect CHrbTabView::DisplayArea() const
{
    const int tabHeight = m_tabCtrl->sizeHint().height();
    // E.g. a 400×300 view with a 24 px tab row gives the area at (2, 26), 396×272.
    return rect().adjusted(kDisplayMargin, tabHeight + kDisplayMargin, -kDisplayMargin, -kDisplayMargin);
}

void CHrbTabView::layoutPages()
{
    const QRect area = DisplayArea();
    for (const Page &page : std::as_const(m_pages)) {
        if (page.window)
            page.window->setGeometry(area);
    }
}

void CHrbTabView::OnSelchange()
{
    SetActiveItem(GetActiveItem());
}

void CHrbTabView::placeTabRow()
{
    m_tabCtrl->setGeometry(0, 0, width(), m_tabCtrl->sizeHint().height());
    layoutPages();
}

void CHrbTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTabRow();
}

void CHrbTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(153, 153, 204));
}
