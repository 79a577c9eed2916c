/*
 * Walks the focus through a card's controls in the order of a control table, checks their text as
 * it is typed and again when the focus leaves them, and records whether the card has changed.
 * SetCtrlTable copies the table first; Attach then finds each entry's widget on the card and keeps
 * one item per entry, so an item's index always equals its table index, and installs this object
 * as event filter and signal receiver on each widget. Typed text goes through onTextChanged, focus
 * changes and keys through eventFilter and handleKey, and leaving a changed control runs
 * CheckValue. m_bChanged, set by edits and registered window messages, is what QuerySave and
 * Detach report.
 */
#include "host/CtrlWalk.h"

#include "gui/grids/CGridCtrl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/CardView.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"
#include "platform/winmsg/WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// Any of the four date-part flags marks an entry as one part of a date group; onTextChanged,
// checkEntry, GroupDate and readPartsDate all test against this union.
constexpr std::uint32_t kDateFlags = CW_DATE_ERA | CW_DATE_YEAR | CW_DATE_MONTH | CW_DATE_DAY;
// Name of the guard that CheckValue and CheckAll share, so only one check at a time can show its
// message.
const QString kCheckStage = QStringLiteral("HRB2_CHECKVALUE_STAGE");
// Era texts that readPartsDate compares against the era field: the western era allows a built
// date, the other means the card holds no date at all.
const QString kWestern = QStringLiteral("西暦");
const QString kNoDate = QStringLiteral("なし");

// Modal boxes of the card keep the calendar window disabled while they are up.
void enableCalendar(bool enable)
{
    // Sends 0 to disable the calendar window and 1 to enable it again, through a message ID
    // registered by name.
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), enable ? 1 : 0);
}

void information(const QString &text)
{
    // A modal box with one OK button, parented to the main window; callers wrap it in
    // enableCalendar(false) and enableCalendar(true).
    hrb::messageBox(hrb::MainWindow::window(), text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
}

// The form holding the card's controls: a scrolling card's inner widget.
QWidget *formOf(QWidget *card)
{
    // A QScrollArea holds the controls in its inner widget, so controls are looked up there; any
    // other card is used as it is.
    if (auto *area = qobject_cast<QScrollArea *>(card); area && area->widget())
        return area->widget();
    return card;
}

// The runtime library's text-to-number rule: the longest numeric prefix
// after blanks; no prefix reads 0.
double leadingNumber(const QString &text)
{
    // Example: "  12.5abc" yields 12.5, "-3e2x" yields -300, and "abc" or an empty text has no
    // match and yields 0.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// A date part: ASCII digits only, an empty field reads 0.
std::optional<int> datePart(const QString &text)
{
    // Examples: " 12 " gives 12, "" gives 0, "1a" or "-1" gives nullopt.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    for (QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Nine digits at most always fits in an int, so toInt cannot overflow; ten digits are refused
    // outright.
    if (trimmed.size() > 9)
        return std::nullopt;
    return trimmed.toInt();
}

// A grid moves between its cells with Tab and Enter, edits in a cell editor
// of its own and copies in its own formats: those keys are the grid's.
bool handlesOwnKeys(const QWidget *control)
{
    // Both grid types are matched, so handleKey lets every key through to them unhandled.
    return qobject_cast<const hrb::FlexGrid *>(control) || qobject_cast<const CGridCtrl *>(control);
}

// Keys that change a control's contents through the clipboard or undo.
bool changesContents(int key, bool ctrlOnly, bool shiftOnly)
{
    // Ctrl+C is absent on purpose: copying leaves the contents as they are.
    return (ctrlOnly && (key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Z))
        || (shiftOnly && (key == Qt::Key_Insert || key == Qt::Key_Delete));
}

} // namespace

CCtrlWalk::CCtrlWalk(QObject *parent)
    : QObject(parent)
{
    // Registers the message name once at construction; every comparison recomputes the ID from the
    // same name.
    DepositCheckMessageID();
}

CCtrlWalk::~CCtrlWalk()
{
    int answer = 0;
    // Detach needs somewhere to write its answer; on destruction that answer is discarded.
    Detach(&answer);
}

void CCtrlWalk::SetCtrlTable(const st_CtrlWalk_Infomation *table)
{
    // Entries are copied until one whose nCtrlID is 0, which ends the table; a null table leaves
    // it empty. Items are cleared too, so Attach must run again before the walk works.
    ClearCtrlTable();
    for (const st_CtrlWalk_Infomation *entry = table; entry && entry->nCtrlID != 0; ++entry)
        m_table.append(*entry);
}

void CCtrlWalk::ClearCtrlTable()
{
    // Filters and connections are removed while the widgets are still known; clearing the list
    // first would leave them installed.
    for (CCtrlWalkItem &item : m_items)
        unwatch(item);
    m_items.clear();
    m_table.clear();
    m_current = -1;
}

QWidget *CCtrlWalk::findControl(int entry, QWidget **container) const
{
    // The container is cleared first so that every early return leaves it null.
    if (container)
        *container = nullptr;
    if (!m_card || entry < 0 || entry >= m_table.size())
        return nullptr;
    const st_CtrlWalk_Infomation &info = m_table[entry];
    QWidget *parent = formOf(m_card);
    // An entry flagged as in a child dialog is looked up inside that dialog (nParentDlgID) rather
    // than directly on the form.
    if (info.dwFlags & CW_CHILDDLG)
        parent = hrb::controlById(parent, info.nParentDlgID);
    if (container)
        *container = parent;
    return hrb::controlById(parent, info.nCtrlID);
}

QWidget *CCtrlWalk::editField(QWidget *control) const
{
    // An editable combo box takes its typing and key events in its inner line edit, so that is the
    // widget to filter, select and set text on.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        return combo->lineEdit();
    return control;
}

int CCtrlWalk::itemOf(const QObject *object) const
{
    // Linear search that matches either the control itself or its inner line edit, so events from
    // both map to the same item.
    for (int i = 0; i < m_items.size(); ++i) {
        const QWidget *control = m_items[i].control;
        if (control && (object == control || object == editField(const_cast<QWidget *>(control))))
            return i;
    }
    return -1;
}

void CCtrlWalk::watch(CCtrlWalkItem &item)
{
    QWidget *control = item.control;
    if (!control)
        return;
    // The lambdas capture the entry index rather than the item reference, since m_items may be
    // reallocated.
    const int index = item.entry;
    control->installEventFilter(this);
    if (QWidget *edit = editField(control); edit != control)
        edit->installEventFilter(this);
    if (auto *line = qobject_cast<QLineEdit *>(control))
        connect(line, &QLineEdit::textEdited, this, [this, index] { onTextChanged(index); });
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Picking a list entry has no text to check, so it only marks the card changed.
        connect(combo, &QComboBox::activated, this, [this] { SetChanged(); });
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, index] { onTextChanged(index); });
    }
    if (auto *text = qobject_cast<QTextEdit *>(control))
        connect(text, &QTextEdit::textChanged, this, [this, index] { onTextChanged(index); });
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        connect(plain, &QPlainTextEdit::textChanged, this, [this, index] { onTextChanged(index); });
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        connect(button, &QAbstractButton::toggled, this, [this] { SetChanged(); });
    if (auto *grid = qobject_cast<hrb::FlexGrid *>(control))
        connect(grid, &hrb::FlexGrid::afterEdit, this, [this] { SetChanged(); });
}

void CCtrlWalk::unwatch(CCtrlWalkItem &item)
{
    QWidget *control = item.control;
    if (!control)
        return;
    control->removeEventFilter(this);
    // Drops every connection from the control to this object, including the lambdas made in watch.
    disconnect(control, nullptr, this, nullptr);
    if (QWidget *edit = editField(control); edit != control) {
        edit->removeEventFilter(this);
        disconnect(edit, nullptr, this, nullptr);
    }
}

bool CCtrlWalk::Attach(unsigned int firstId, QWidget *card)
{
    int answer = 0;
    // The previous card's change answer is discarded; a caller that needs it must Detach first.
    if (m_card)
        Detach(&answer);
    m_card = card;
    m_items.clear();
    m_current = -1;
    m_bChanged = false;
    // Any half-finished input-method composition is dropped so it does not land in the new card.
    QGuiApplication::inputMethod()->reset();

    // An item is appended even when its control is missing, so m_items keeps one entry per table
    // entry and both share indexes.
    for (int i = 0; i < m_table.size(); ++i) {
        CCtrlWalkItem item;
        item.entry = i;
        QWidget *container = nullptr;
        item.control = findControl(i, &container);
        item.container = container;
        m_items.append(item);
        if (!item.control)
            continue;
        watch(m_items.last());
        applyInputMode(i);
        // The first entry whose ID equals firstId becomes current; if none does, the first item is
        // used.
        if (m_current < 0 && m_table[i].nCtrlID == int(firstId))
            m_current = i;
    }
    if (m_current < 0 && !m_items.isEmpty())
        m_current = 0;
    if (auto *view = qobject_cast<hrb::CardView *>(card)) {
        // Selections, checks and date pickers anywhere on the card.
        connect(view, &hrb::CardView::controlChanged, this, [this] { SetChanged(); });
    }

    // Focuses the control of the first table entry, not necessarily the current one; if that
    // control was not found nothing gets focus.
    if (QWidget *first = m_items.isEmpty() ? nullptr : m_items.first().control.data()) {
        first->show();
        first->setFocus();
    }
    // Cleared again after showing and focusing, so that handlers run by those calls are not
    // counted as user changes.
    m_bChanged = false;
    m_strSaved = controlText(CurrentControl());
    return true;
}

bool CCtrlWalk::Detach(int *answer)
{
    // The input method is only reset while an application object exists, since Detach also runs
    // from the destructor.
    if ((m_card || !m_items.isEmpty()) && QGuiApplication::instance())
        QGuiApplication::inputMethod()->reset();
    // The answer reports the card's state before its items are dropped.
    QuerySave(answer);
    for (CCtrlWalkItem &item : m_items)
        unwatch(item);
    if (m_card)
        disconnect(m_card, nullptr, this, nullptr);
    m_items.clear();
    m_card = nullptr;
    m_current = -1;
    return true;
}

bool CCtrlWalk::QuerySave(int *answer) const
{
    // Answers IdYes when anything changed since Attach and IdNo otherwise; the return value is
    // always true.
    if (answer)
        *answer = m_bChanged ? hrb::IdYes : hrb::IdNo;
    return true;
}

QWidget *CCtrlWalk::CurrentControl() const
{
    if (m_current < 0 || m_current >= m_items.size())
        return nullptr;
    return m_items[m_current].control;
}

void CCtrlWalk::applyInputMode(int entry)
{
    // value() returns an empty item for an out-of-range index, whose null control ends the call.
    QWidget *control = m_items.value(entry).control;
    if (!control)
        return;
    const std::uint32_t flags = m_table[entry].dwFlags;
    // Flag precedence: single-byte turns the input method off, otherwise CW_IMECLOSE leaves it
    // closed, otherwise it opens in native mode.
    hrb::InputMode mode = hrb::InputMode::OpenNative;
    if (flags & CW_SINGLEBYTE)
        mode = hrb::InputMode::None;
    else if (flags & CW_IMECLOSE)
        mode = hrb::InputMode::Closed;
    hrb::setInputMode(editField(control), mode);
}

QString CCtrlWalk::controlText(const QWidget *control) const
{
    if (!control)
        return QString();
    if (auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *text = qobject_cast<const QTextEdit *>(control))
        return text->toPlainText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    // Any other widget is read through a "text" property; a widget without one yields an empty
    // string.
    return control->property("text").toString();
}

void CCtrlWalk::setControlText(QWidget *control, const QString &text)
{
    if (!control)
        return;
    // Putting a refused or cleaned text back is no change by the user.
    const QSignalBlocker blockControl(control);
    // Both the control and a combo's inner line edit are blocked, since either can emit signals
    // this object listens to.
    QWidget *edit = editField(control);
    const QSignalBlocker blockEdit(edit);
    // The line edit case covers plain line edits and editable combos; other widget kinds are left
    // unchanged.
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
}

void CCtrlWalk::selectAll(QWidget *control)
{
    QWidget *edit = editField(control);
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->selectAll();
}

void CCtrlWalk::enterControl(int item)
{
    // Entering a control saves its text as the last accepted value, which refuse and later checks
    // restore to.
    m_current = item;
    QWidget *control = CurrentControl();
    m_strSaved = controlText(control);
    selectAll(control);
    // A composition left over from the previous control is dropped before this control's own input
    // mode is applied.
    QGuiApplication::inputMethod()->reset();
    applyInputMode(item);
}

void CCtrlWalk::onTextChanged(int item)
{
    // Only the current control is checked; a signal from any other control is ignored.
    if (item != m_current)
        return;
    QWidget *control = CurrentControl();
    if (!control)
        return;
    const std::uint32_t flags = m_table[item].dwFlags;
    const QString text = controlText(control);
    // Puts back the last accepted text, shows the message with the calendar disabled, and
    // reselects the text so the user can type over it.
    auto refuse = [&](const QString &message) {
        setControlText(control, m_strSaved);
        enableCalendar(false);
        information(message);
        enableCalendar(true);
        selectAll(control);
        control->setFocus();
    };

    if (flags & CW_SINGLEBYTE) {
        // Half-width katakana are single bytes too; anything of two bytes is not.
        if (hrb::sjisLength(text) != text.toUcs4().size()) {
            refuse(QStringLiteral("全角文字は入力できません。"));
            return;
        }
        // A numeric field saves its text only after the numeric test below passes as well.
        if (!(flags & CW_NUMERIC))
            m_strSaved = text;
    }
    if (flags & CW_NUMERIC) {
        const bool datePart = flags & kDateFlags;
        bool accepted = true;
        for (QChar c : text) {
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool sign = c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-');
            // Date parts accept digits only; other numeric fields also accept '.', ',' and '-'
            // anywhere. Example: "1,2-3" passes a numeric field but is refused in a date part.
            if (!digit && (datePart || !sign)) {
                accepted = false;
                break;
            }
        }
        if (!accepted) {
            refuse(QStringLiteral("数値を入力してください。"));
            return;
        }
        m_strSaved = text;
    }
    // Reached only when every applicable test passed.
    m_bChanged = true;
}

void CCtrlWalk::OnWindowMessage(unsigned int message)
{
    // Either registered message marks the card changed without looking at any control.
    if (message == DepositCheckMessageID()
        || message == hrb::registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")))
        m_bChanged = true;
}

unsigned int CCtrlWalk::DepositCheckMessageID()
{
    return hrb::registerMessage(QStringLiteral("HRB_DIPOSIT_CHKBTNCHANGE"));
}

bool CCtrlWalk::eventFilter(QObject *watched, QEvent *event)
{
    const int item = itemOf(watched);
    if (item < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus back on the current control only re-applies its input mode; no check runs.
        if (item == m_current) {
            applyInputMode(item); // a line edit may have switched it back on
            return false;
        }
        // Focus moving to another item first checks the control being left.
        if (!CheckValue()) {
            // The control being left keeps the focus until it is put right.
            QWidget *current = CurrentControl();
            // A disabled current control cannot keep the focus, so the move goes ahead even though
            // the check failed.
            if (current && current->isEnabled()) {
                current->setFocus();
                selectAll(current);
                return true;
            }
        }
        enterControl(item);
        return false;
    case QEvent::ShortcutOverride: {
        // Claim the clipboard keys before any shortcut of the main window.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        const bool ctrlOnly = mods == Qt::ControlModifier;
        const bool shiftOnly = mods == Qt::ShiftModifier;
        if ((ctrlOnly
                && (k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z
                    || k == Qt::Key_Insert))
            || (shiftOnly && (k == Qt::Key_Insert || k == Qt::Key_Delete))) {
            // Accepting the override makes Qt deliver these keys as KeyPress to the control
            // instead of triggering a shortcut; Ctrl+C and Ctrl+Insert are claimed as well, so
            // copying also reaches handleKey.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        // Keys for a watched control that is not current are left to the control.
        if (item != m_current)
            return false;
        return handleKey(m_items[item].control, static_cast<QKeyEvent *>(event));
    default:
        break;
    }
    if (event->type() == hrb::WindowMessageEvent::eventType()) {
        auto *message = static_cast<hrb::WindowMessageEvent *>(event);
        if (message->message() == DepositCheckMessageID()) {
            m_bChanged = true;
            return true;
        }
    }
    return false;
}

bool CCtrlWalk::handleKey(QWidget *control, QKeyEvent *event)
{
    if (!control)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOnly = mods == Qt::ControlModifier;
    const bool shiftOnly = mods == Qt::ShiftModifier;
    if (handlesOwnKeys(control)) {
        // The grid (or its cell editor, whose keys reach it unhandled) does
        // the work; the card is still marked changed as for any control.
        if (changesContents(event->key(), ctrlOnly, shiftOnly))
            m_bChanged = true;
        return false;
    }
    QWidget *edit = editField(control);
    // Calls the edit field's slot by name, so the same key works for line edits, editable combos
    // and text edits.
    auto call = [edit](const char *slot) { QMetaObject::invokeMethod(edit, slot); };

    switch (event->key()) {
    case Qt::Key_Tab:
        // Shift+Tab is treated as backwards in case it arrives as Tab with Shift rather than
        // Backtab.
        MoveFocus(mods & Qt::ShiftModifier);
        return true;
    case Qt::Key_Backtab:
        MoveFocus(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A memo takes Enter as a new line (Tab moves on); moving on from
        // the last field would wrap and leave the next line typed over the
        // first field's selected text.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(control); plain && !plain->isReadOnly())
            plain->insertPlainText(QStringLiteral("\n"));
        else if (auto *rich = qobject_cast<QTextEdit *>(control); rich && !rich->isReadOnly())
            rich->insertPlainText(QStringLiteral("\n"));
        else if (!(mods & Qt::ControlModifier))
            MoveFocus(false);
        // Ctrl+Enter on a plain field is consumed without moving.
        return true;
    case Qt::Key_Insert:
        // Ctrl+Insert copies and Shift+Insert pastes; only the paste marks the card changed.
        if (ctrlOnly) {
            call("copy");
            return true;
        }
        if (shiftOnly) {
            call("paste");
            m_bChanged = true;
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (shiftOnly) {
            call("cut");
            m_bChanged = true;
            return true;
        }
        return false;
    case Qt::Key_C:
        if (ctrlOnly) {
            call("copy");
            return true;
        }
        return false;
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
        if (ctrlOnly) {
            call(event->key() == Qt::Key_V ? "paste" : event->key() == Qt::Key_X ? "cut" : "undo");
            m_bChanged = true;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CCtrlWalk::MoveFocus(bool backwards)
{
    // Nothing to move between on an empty table.
    const int n = int(m_items.size());
    if (n == 0)
        return;
    int index = m_current < 0 ? 0 : m_current;
    QWidget *looked = nullptr;
    for (int step = 0; step < n; ++step) {
        // Adding n-1 modulo n steps back by one without going negative. Example: n = 5, current 0,
        // backwards gives 4.
        index = (index + (backwards ? n - 1 : 1)) % n;
        QWidget *control = m_items[index].control;
        // Remembers the last control looked at; if no control was visible and enabled, this is the
        // one reached after n steps.
        looked = control;
        if (control && control->isVisible() && control->isEnabled()) {
            control->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
    }
    // Scrolling is skipped inside EnsureVisible unless that control now holds the focus.
    EnsureVisible(m_card, looked);
}

void CCtrlWalk::EnsureVisible(QWidget *card, QWidget *control)
{
    // Only a scrolling card needs scrolling; other cards and a null control return at once.
    auto *area = qobject_cast<QAbstractScrollArea *>(card);
    if (!area || !control)
        return;
    QWidget *focus = QApplication::focusWidget();
    // The focus may sit on the control, its inner line edit or its focus proxy; only then does the
    // view scroll.
    if (focus != control && focus != editField(control) && focus != control->focusProxy())
        return;
    QWidget *viewport = area->viewport();
    const QRect client = viewport->rect();
    const QRect rect(control->mapTo(viewport, QPoint(0, 0)), control->size());

    // Example: viewport bottom 299 and control rows 280 to 329 give dy = -30, and the scrollbar
    // value grows by 30. A control taller than the viewport is aligned by its top, which is tested
    // second.
    int dy = 0;
    if (rect.bottom() > client.bottom())
        dy = client.bottom() - rect.bottom();
    if (rect.top() + dy < client.top())
        dy = client.top() - rect.top();
    int dx = 0;
    if (rect.right() > client.right())
        dx = client.right() - rect.right();
    if (rect.left() + dx < client.left())
        dx = client.left() - rect.left();
    if (dy)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - dy);
    if (dx)
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - dx);
}

bool CCtrlWalk::CheckValue()
{
    // An unchanged card needs no check.
    if (!m_bChanged)
        return true;
    auto guard = hrb::NamedGuard::acquire(kCheckStage);
    // Returning true lets the focus move while another check holds the guard, so one mistake gives
    // one message.
    if (!guard)
        return true; // another check is showing its message
    if (!CurrentControl())
        return true;
    // Checks every entry that shares the current control.
    return checkItem(m_current);
}

bool CCtrlWalk::CheckAll()
{
    // Unlike CheckValue this runs even when nothing has changed.
    auto guard = hrb::NamedGuard::acquire(kCheckStage);
    if (!guard)
        return true;
    for (int i = 0; i < m_items.size(); ++i) {
        QWidget *control = m_items[i].control;
        // A control the user cannot reach cannot be put right either.
        if (!control || control->isHidden() || !control->isEnabled())
            continue;
        // Each entry is checked against its own control; the first failure stops the walk with the
        // focus on that control.
        if (!checkEntry(i, i))
            return false;
    }
    return true;
}

bool CCtrlWalk::checkItem(int item)
{
    // Every entry that names this very control (not merely its ID: date
    // controls share their inner IDs).
    const QWidget *control = m_items[item].control;
    // Items and table entries share indexes, so comparing item controls finds the table entries to
    // check.
    for (int entry = 0; entry < m_items.size(); ++entry) {
        if (m_items[entry].control == control && !checkEntry(item, entry))
            return false;
    }
    return true;
}

bool CCtrlWalk::fail(int item, const QString &text, bool calendarTwice)
{
    // The calendar is disabled and enabled once more before the message when the caller asks for
    // it, as the length check does.
    if (calendarTwice) {
        enableCalendar(false);
        enableCalendar(true);
    }
    enableCalendar(false);
    information(text);
    enableCalendar(true);
    // Afterwards the failed control has the focus, its text selected and scrolled into view.
    if (QWidget *control = m_items[item].control) {
        control->setFocus();
        selectAll(control);
        EnsureVisible(m_card, control);
    }
    return false;
}

bool CCtrlWalk::checkEntry(int item, int entry)
{
    const st_CtrlWalk_Infomation &info = m_table[entry];
    QWidget *control = m_items[item].control;
    const QString text = controlText(control);

    // Example: nMaxLength 20 without CW_SINGLEBYTE reports a limit of 10 characters, since each
    // double-byte character counts as two.
    if ((info.dwFlags & CW_MAXLENGTH) && hrb::sjisLength(text) > info.nMaxLength) {
        const int limit = (info.dwFlags & CW_SINGLEBYTE) ? info.nMaxLength : info.nMaxLength / 2;
        return fail(item, QStringLiteral("%1文字以下で入力してください。").arg(limit), true);
    }
    if (info.dwFlags & CW_RANGE) {
        // Commas are dropped and the text is cut at a second decimal point. Example: "1,234.5.6"
        // becomes "1234.5" and reads 1234.5.
        QString cleaned = text;
        cleaned.remove(QLatin1Char(','));
        if (const qsizetype first = cleaned.indexOf(QLatin1Char('.')); first >= 0) {
            if (const qsizetype second = cleaned.indexOf(QLatin1Char('.'), first + 1); second >= 0)
                cleaned.truncate(second);
        }
        const double value = leadingNumber(cleaned);
        // The negated lower test means a value that does not compare as at least dMin is out of
        // range too.
        if (value > info.dMax || !(value >= info.dMin)) {
            fail(item, QStringLiteral("値が範囲外です。"));
            // The cleaned text replaces what the user typed, without signals, and is selected for
            // retyping.
            setControlText(control, cleaned);
            selectAll(control);
            return false;
        }
    }
    // A decimal point in a whole-number field would be rounded away by the
    // data file without a word: refuse it here, before anything is written.
    if ((info.dwFlags & CW_INTEGER) && text.contains(QLatin1Char('.')))
        return fail(item, QStringLiteral("整数を入力してください。"));
    // Only the date control or the parts can tell an invalid date; a date group with no date found
    // does not fail here.
    if ((info.dwFlags & kDateFlags) && GroupDate(info.nDateGroup).state == CHrbCardDateSource::State::Invalid)
        return fail(item, QStringLiteral("日付の入力に誤りがあります。"));
    if (info.dwFlags & CW_DATEPAIR) {
        // Both ends of the pair are date groups, looked up the same way as a single date.
        const CHrbCardDateSource::Value from = GroupDate(info.nFromDateID);
        const CHrbCardDateSource::Value to = GroupDate(info.nToDateID);
        // Only two whole dates are compared: "なし" or an empty date on either
        // side means there is no order to keep.
        if (from.state == CHrbCardDateSource::State::Date && to.state == CHrbCardDateSource::State::Date
            && from.date > to.date) {
            // The message names both dates by the text of their labels.
            return fail(item,
                labelText(item, info.nToLabelID) + QStringLiteral("が") + labelText(item, info.nFromLabelID)
                    + QStringLiteral("を超えています。"));
        }
    }
    return true;
}

QString CCtrlWalk::labelText(int item, int labelId) const
{
    const QWidget *control = m_items[item].control;
    // The label is looked for next to the control first, then anywhere on the form.
    QWidget *label = control ? hrb::controlById(control->parentWidget(), labelId) : nullptr;
    if (!label && m_card)
        label = hrb::controlById(formOf(m_card), labelId);
    return controlText(label);
}

CHrbCardDateSource::Value CCtrlWalk::GroupDate(int group) const
{
    // A group number of 0 or less means the entry belongs to no date group.
    if (group <= 0)
        return {};
    // The walk up from a part stops at the form, so only a date control inside the card is found.
    QWidget *form = m_card ? formOf(m_card) : nullptr;
    for (int i = 0; i < m_items.size(); ++i) {
        const st_CtrlWalk_Infomation &info = m_table[i];
        if (!(info.dwFlags & kDateFlags) || info.nDateGroup != group)
            continue;
        // The date control is the child dialog that holds the part, or the
        // nearest ancestor of the part that can tell its date.
        for (QWidget *w = m_items[i].control; w && w != form; w = w->parentWidget()) {
            if (auto *source = qobject_cast<CHrbCardDateSource *>(w))
                return source->cardDate();
        }
        if (auto *source = qobject_cast<CHrbCardDateSource *>(m_items[i].container.data()))
            return source->cardDate();
    }
    // Only when no date control holds the group are plain part fields read.
    if (auto parts = readPartsDate(group))
        return *parts;
    return {};
}

std::optional<CHrbCardDateSource::Value> CCtrlWalk::readPartsDate(int group) const
{
    // Plain era/year/month/day fields on the card, read as the parts of one
    // date. Only a western date can be built here; a date in an era is left
    // to the date control, which knows the era table.
    QString era;
    // Tells an empty era field apart from no era field at all.
    bool hasEra = false;
    std::optional<int> year, month, day;
    bool any = false;
    for (int i = 0; i < m_items.size(); ++i) {
        const st_CtrlWalk_Infomation &info = m_table[i];
        if (!(info.dwFlags & kDateFlags) || info.nDateGroup != group || !m_items[i].control)
            continue;
        any = true;
        const QString text = controlText(m_items[i].control);
        if (info.dwFlags & CW_DATE_ERA) {
            hasEra = true;
            era = text;
            continue;
        }
        // An entry with none of the year or month flags is read as the day, which includes an
        // era-only test already handled above.
        std::optional<int> *part = (info.dwFlags & CW_DATE_YEAR) ? &year
            : (info.dwFlags & CW_DATE_MONTH)                     ? &month
                                                                 : &day;
        // Only the first field of each part in the group counts.
        if (part->has_value())
            continue; // once each
        *part = datePart(text);
        // A part that is not plain digits makes the whole date invalid at once.
        if (!part->has_value())
            return CHrbCardDateSource::Value {CHrbCardDateSource::State::Invalid, {}};
    }
    // No part fields for this group means there is nothing to read, unlike an invalid date.
    if (!any)
        return std::nullopt;
    using State = CHrbCardDateSource::State;
    // The "none" era wins before any part is checked.
    if (hasEra && era == kNoDate)
        return CHrbCardDateSource::Value {State::NoDate, {}};
    const int y = year.value_or(0);
    const int m = month.value_or(0);
    const int d = day.value_or(0);
    const bool western = !hasEra || era == kWestern;
    // A western year needs 100 to 9999 and an era year 1 to 99; month and day may be 0, that is
    // empty.
    const bool yearOk = western ? (y >= 100 && y <= 9999) : (y >= 1 && y <= 99);
    if (!yearOk || m < 0 || m > 12 || d < 0 || d > 31)
        return CHrbCardDateSource::Value {State::Invalid, {}};
    // A valid era date cannot be built here and is reported as no date.
    if (!western)
        return CHrbCardDateSource::Value {State::NoDate, {}};
    // An empty month or day is read as 1. A day such as 31 in a 30-day month passes the range test
    // above but QDate rejects it, so it is invalid.
    const QDate date(y, m == 0 ? 1 : m, d == 0 ? 1 : d);
    if (!date.isValid())
        return CHrbCardDateSource::Value {State::Invalid, {}};
    return CHrbCardDateSource::Value {State::Date, date};
}
