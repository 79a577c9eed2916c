#include "genre/framework/layout/ModuleFormView.h"

#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Marks a control whose signals the card already listens to, so that a
// control polished twice reports once.
constexpr char kWatchedProperty[] = "hrbCardWatched";

} // namespace

CHrbModuleFormView::CHrbModuleFormView(int dialogId, QWidget *parent)
    : hrb::CardView(parent)
    , m_dialogId(dialogId)
    , m_dataNotify(hrb::registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")))
{
    setFrameShape(QFrame::NoFrame);
    // The view sizes the form itself: never smaller than the visible area,
    // larger when the layout needs more room, which is what scrolls.
    setWidgetResizable(false);
    auto *form = new QWidget;
    form->installEventFilter(this);
    setWidget(form);
}

CHrbModuleFormView::~CHrbModuleFormView()
{
    // The controls go while the view is whole, so that nothing they emit on
    // the way reaches a half-destroyed view.
    delete widget();
}

void CHrbModuleFormView::SetFormLayout(std::unique_ptr<CHrbFormLayout> layout)
{
    m_layout = std::move(layout);
    if (!m_layout)
        return;
    m_layout->RecalcRowHeight(this);
    if (isVisible())
        RecalcLayout();
}

bool CHrbModuleFormView::RecalcLayout()
{
    QWidget *form = widget();
    if (!m_layout || !form)
        return true;
    const QSize client = viewport()->size();
    const QSize used = m_layout->Arrange(form, client);
    form->resize(used.expandedTo(client));
    form->update();
    return true;
}

bool CHrbModuleFormView::event(QEvent *event)
{
    // Polishing is the first moment the view's font is settled, as creation
    // was for a window.
    if (event->type() == QEvent::Polish && m_layout)
        m_layout->RecalcRowHeight(this);
    return hrb::CardView::event(event);
}

bool CHrbModuleFormView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::ChildPolished) {
        auto *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            WatchControl(static_cast<QWidget *>(child));
    }
    return hrb::CardView::eventFilter(watched, event);
}

void CHrbModuleFormView::resizeEvent(QResizeEvent *event)
{
    ScrollToOrigin();
    RecalcLayout();
    hrb::CardView::resizeEvent(event);
}

void CHrbModuleFormView::showEvent(QShowEvent *event)
{
    hrb::CardView::showEvent(event);
    WatchControls();
    ScrollToOrigin();
}

void CHrbModuleFormView::ScrollToOrigin()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void CHrbModuleFormView::WatchControls()
{
    if (!widget())
        return;
    const auto controls = widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        WatchControl(control);
}

void CHrbModuleFormView::WatchControl(QWidget *control)
{
    if (control->property(kWatchedProperty).toBool())
        return;
    control->setProperty(kWatchedProperty, true);

    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ReportEditChange(edit); });
    } else if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        connect(edit, &QTextEdit::textChanged, this, [this, edit] { ReportEditChange(edit); });
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(control)) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { ReportEditChange(edit); });
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The user's choice only: a selection made by code is not reported,
        // as a list's selection set by a program never was.
        connect(
            combo, &QComboBox::activated, this, [this, combo] { ReportChange(combo, Change::Selection); });
        // Only an editable combo box has an edit field to report.
        connect(
            combo, &QComboBox::editTextChanged, this, [this, combo] { ReportChange(combo, Change::Text); });
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(control)) {
        connect(picker, &QDateTimeEdit::dateTimeChanged, this,
            [this, picker] { ReportChange(picker, Change::DateTime); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // Emitted only while the button is checkable.
        connect(
            button, &QAbstractButton::toggled, this, [this, button] { ReportChange(button, Change::Check); });
    }
}

void CHrbModuleFormView::ReportEditChange(QWidget *edit)
{
    hrb::MainWindow::sendCommand(m_dataNotify, 0);
    ReportChange(edit, Change::Text);
}

void CHrbModuleFormView::ReportChange(QWidget *control, Change change)
{
    Q_EMIT controlChanged(hrb::controlId(control), control, change);
}
