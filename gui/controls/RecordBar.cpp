/*
 * Implements the record navigator. Create builds a horizontal scroll bar between a first and a
 * last button; scroll bar actions, the end of a drag, presses on an empty bar and button clicks
 * all end in OnHScroll or OnCommand, which set the bar's value with its signals blocked and send
 * the scroll command number with the new position to the main window. The owner moves the bar
 * silently through SetScrollRange and SetScrollPos. The children are shown and enabled with the
 * bar, and hidden with it unless the hide is spontaneous.
 */
#include "gui/controls/RecordBar.h"

#include "gui/controls/BitmapButton.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>

#include <utility>

namespace {

// What a press on a part of an empty scroll bar scrolls.
const std::pair<QStyle::SubControl, CHrbRecordBar::ScrollCode> kEmptyBarPresses[] = {
    {QStyle::SC_ScrollBarAddLine, CHrbRecordBar::SB_LINERIGHT},
    {QStyle::SC_ScrollBarSubLine, CHrbRecordBar::SB_LINELEFT},
    {QStyle::SC_ScrollBarAddPage, CHrbRecordBar::SB_PAGERIGHT},
    {QStyle::SC_ScrollBarSubPage, CHrbRecordBar::SB_PAGELEFT},
};

// The scroll code of each move of the scroll bar.
const std::pair<int, CHrbRecordBar::ScrollCode> kSliderActions[] = {
    {QAbstractSlider::SliderSingleStepSub, CHrbRecordBar::SB_LINELEFT},
    {QAbstractSlider::SliderSingleStepAdd, CHrbRecordBar::SB_LINERIGHT},
    {QAbstractSlider::SliderPageStepSub, CHrbRecordBar::SB_PAGELEFT},
    {QAbstractSlider::SliderPageStepAdd, CHrbRecordBar::SB_PAGERIGHT},
    {QAbstractSlider::SliderToMinimum, CHrbRecordBar::SB_LEFT},
    {QAbstractSlider::SliderToMaximum, CHrbRecordBar::SB_RIGHT},
    {QAbstractSlider::SliderMove, CHrbRecordBar::SB_THUMBTRACK},
};

// Qt's scroll bar ignores presses while its range is empty; the record bar
// still reports them (a line-right click on 0..0 sends 0).
class RecordScrollBar final : public QScrollBar
{
public:
    RecordScrollBar(CHrbRecordBar *bar, QWidget *parent)
        : QScrollBar(Qt::Horizontal, parent)
        , m_bar(bar)
    { }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A non-empty range or another mouse button gets Qt's normal handling.
        if (minimum() != maximum() || event->button() != Qt::LeftButton)
            return QScrollBar::mousePressEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QStyle::SubControl hit = style()->hitTestComplexControl(
            QStyle::CC_ScrollBar, &option, event->position().toPoint(), this);
        // Only the arrows and groove halves count; a press anywhere else is swallowed.
        for (const auto &[part, code] : kEmptyBarPresses) {
            if (hit == part)
                m_bar->OnHScroll(code, 0, true);
        }
    }

private:
    CHrbRecordBar *m_bar;
};

} // namespace

QString FormatRecordStatus(int currentIndex, int count)
{
    // E.g. index 4 of 12 gives "    5/   12", and index -1 of 12 gives "  *  /   12 ".
    if (count < 1 || currentIndex == -1)
        return QStringLiteral("  *  /%1 ").arg(count, 5);
    return QStringLiteral("%1/%2").arg(currentIndex + 1, 5).arg(count, 5);
}

CHrbRecordBar::CHrbRecordBar(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

CHrbRecordBar::~CHrbRecordBar() = default;

bool CHrbRecordBar::Create(const QRect &rect, QWidget *pParent, unsigned int nScrollID, unsigned int nFirstID,
    unsigned int nFinishID)
{
    if (m_bCreated)
        return false;
    setParent(pParent);
    // normalized() turns an inverted rectangle into one of positive size.
    setGeometry(rect.normalized());
    hide();

    m_scrollBar = new RecordScrollBar(this, this);
    m_scrollBar->setPageStep(1);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->hide();
    // Page and line moves go by OnHScroll's own steps (10 per page), not the scroll bar's; only a
    // drag passes its position.
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        for (const auto &[slider, code] : kSliderActions) {
            if (action == slider)
                OnHScroll(code, code == SB_THUMBTRACK ? m_scrollBar->sliderPosition() : 0, true);
        }
    });

    // The end of a drag is reported once more, as the thumb's final position.
    connect(m_scrollBar, &QAbstractSlider::sliderReleased, this,
        [this] { OnHScroll(SB_THUMBPOSITION, m_scrollBar->sliderPosition(), true); });

    m_btnFirst = new CHrbBitmapButton(this);
    // On a failed load the children built so far are removed and the bar stays uncreated, so
    // Create may be tried again.
    if (!m_btnFirst->LoadBitmaps(20014, 20026)) {
        destroyChildren();
        return false;
    }
    m_btnFinish = new CHrbBitmapButton(this);
    if (!m_btnFinish->LoadBitmaps(20025, 20027)) {
        destroyChildren();
        return false;
    }
    for (CHrbBitmapButton *button : {m_btnFirst, m_btnFinish}) {
        button->SizeToContent();
        button->hide();
    }
    connect(m_btnFirst, &QAbstractButton::clicked, this, [this] { OnCommand(m_nFirstID); });
    connect(m_btnFinish, &QAbstractButton::clicked, this, [this] { OnCommand(m_nFinishID); });

    // The command numbers are stored only on success; the clicks connected above read them when
    // they happen.
    m_bCreated = true;
    m_nScrollID = nScrollID;
    m_nFirstID = nFirstID;
    m_nFinishID = nFinishID;
    return true;
}

void CHrbRecordBar::destroyChildren()
{
    delete m_btnFinish;
    delete m_btnFirst;
    delete m_scrollBar;
    m_btnFinish = nullptr;
    m_btnFirst = nullptr;
    // Null pointers make the other methods return early.
    m_scrollBar = nullptr;
    m_bCreated = false;
}

void CHrbRecordBar::SetScrollRange(int nMin, int nMax, bool)
{
    if (!m_scrollBar)
        return;
    // The owner's own change is not reported back through the scroll bar's signals.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(nMin, nMax);
    m_scrollBar->setPageStep(1);
}

int CHrbRecordBar::SetScrollPos(int nPos, bool)
{
    if (!m_scrollBar)
        return 0;
    // Returns the value before the move; setValue clamps nPos to the range.
    const int previous = m_scrollBar->value();
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setValue(nPos);
    return previous;
}

int CHrbRecordBar::GetScrollPos() const
{
    return m_scrollBar ? m_scrollBar->value() : 0;
}

void CHrbRecordBar::OnHScroll(ScrollCode code, int nPos, bool fromScrollBar)
{
    if (!m_scrollBar)
        return;
    // E.g. at 3 with maximum 20, a page right goes to 13, and from 15 it stops at 20.
    const int pos = m_scrollBar->value();
    const int limit = m_scrollBar->maximum(); // the page is 1
    int newPos = pos;
    switch (code) {
    case SB_LINELEFT:
        // At 0 the bar stays put: a line move carries no position of its own.
        newPos = pos > 0 ? pos - 1 : pos;
        break;
    case SB_LINERIGHT:
        newPos = limit > pos ? pos + 1 : pos;
        break;
    case SB_PAGELEFT:
        newPos = qMax(pos - 10, 0);
        break;
    case SB_PAGERIGHT:
        newPos = qMin(pos + 10, limit);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        newPos = nPos;
        break;
    case SB_LEFT:
        newPos = 0;
        break;
    case SB_RIGHT:
        newPos = limit;
        break;
    default:
        // SB_ENDSCROLL and unknown codes leave the bar alone and send nothing.
        return;
    }
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(newPos);
        // Setting the slider position too makes the value the scroll bar settles on after a
        // triggered action the one chosen here.
        m_scrollBar->setSliderPosition(newPos);
    }
    // The command goes out even when the position did not change, as for a line left at 0.
    if (fromScrollBar)
        hrb::MainWindow::sendCommand(m_nScrollID, newPos);
}

bool CHrbRecordBar::OnCommand(hrb::WParam wParam)
{
    if (!m_scrollBar || (wParam != m_nFirstID && wParam != m_nFinishID))
        return false;
    // The first button goes to the minimum, the last to the maximum, and the command is sent even
    // if the bar was already there.
    const int target = wParam == m_nFirstID ? m_scrollBar->minimum() : m_scrollBar->maximum();
    {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(target);
    }
    hrb::MainWindow::sendCommand(m_nScrollID, target);
    return true;
}

void CHrbRecordBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_bCreated)
        return;
    const QRect rc = rect();
    m_btnFirst->SizeToContent();
    m_btnFirst->move(rc.left(), rc.top());
    m_btnFinish->SizeToContent();
    m_btnFinish->move(rc.left() + rc.width() - m_btnFinish->width(), rc.top());
    const int w = m_btnFinish->width();
    const int h = m_btnFinish->height();
    // E.g. 300 px wide with 20 px buttons: the scroll bar starts at x 21 and is 258 px wide, as
    // high as the last button.
    m_scrollBar->setGeometry(rc.left() + w + 1, rc.top(), qMax(0, rc.width() - (2 * w + 2)), h);
}

void CHrbRecordBar::showChildren(bool show)
{
    if (!m_bCreated)
        return;
    for (QWidget *child : {static_cast<QWidget *>(m_scrollBar), static_cast<QWidget *>(m_btnFirst),
             static_cast<QWidget *>(m_btnFinish)}) {
        // Children are enabled exactly while visible.
        child->setEnabled(show);
        child->setVisible(show);
    }
}

void CHrbRecordBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showChildren(true);
}

void CHrbRecordBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimizing, and leaves the children
    // as they are.
    if (!event->spontaneous())
        showChildren(false);
}
