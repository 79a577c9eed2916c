/*
 * Builds and runs a composite date entry widget: an era list, year, month and day edits, and an
 * optional "通知設定" box, all placed in dialog units inside a light-yellow frame. Create lays out the
 * fields, fills the era list from the era table, shows the held value or today, then links the tab
 * order and sets m_created, which turns on change reports. The year edit holds either a western
 * year or an era year, and chgYear and eraSwitch convert between them using m_oldSel as the era in
 * force. Every text change writes back into m_year, m_month or m_day and is reported to the main
 * window. The control also handles its own focus moves and keys, and cardDate turns the shown
 * fields into a checked date.
 */
#include "datectrl/DateControlBase.h"

#include "datectrl/EraDateParser.h"
#include "datectrl/HrbCalCtrlCom.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {
// Fill colour used while setBackground(true) is in effect.
const QColor kBackground(255, 252, 223);
// Control IDs for the inner fields, set in placeDu; labels get theirs from addDateFields' labelId.
constexpr int kEraListId = 32700;
constexpr int kYearId = 32701;
constexpr int kMonthId = 32702;
constexpr int kDayId = 32703;
constexpr int kNotifyId = 32704;
// A field's height as placed in dialog units.
constexpr char kPlacedHeight[] = "hrbPlacedHeight";
} // namespace

DateControlBase::DateControlBase(QWidget *parent)
    : DateControlBase(parent, Layout())
{ }

// The widget starts with no parent. The given parent is kept in a QPointer so that Create can
// still use it later, and it reads as null if that parent has been destroyed in the meantime.
DateControlBase::DateControlBase(QWidget *parent, Layout layout)
    : QWidget(nullptr)
    , m_layout(std::move(layout))
    , m_constructParent(parent)
{ }

DateControlBase::~DateControlBase() = default;

bool DateControlBase::Create(
    const QString &, const QString &, unsigned, const QRect &, QWidget *parent, unsigned, void *)
{
    // Every argument of the long form is ignored except the parent, which falls back to the one
    // given at construction.
    return Create(parent ? parent : m_constructParent.data());
}

bool DateControlBase::Create(QWidget *parent)
{
    createFrame(parent, m_layout.widthDu, m_layout.heightDu);
    addDateFields(m_layout.monthAndDay);
    if (!m_layout.yearText.isEmpty())
        addLabel(-1, m_layout.yearText, QRect(50, 3, 50, 9));
    if (m_layout.notify)
        addNotifyCheck(QRect(105, 2, 37, 10));
    // The era list has to be filled before showToday or showValue, because both select entries and
    // convert years through m_eras.
    fillEraList();
    // No value yet shows today.
    if (m_year == 0 && m_month == 0 && m_day == 0)
        showToday();
    else
        showValue();
    // This comes last so that the texts written while showing the first value, each of which
    // passes through fieldTextChanged, are not reported as user changes.
    finishCreate();
    return true;
}

void DateControlBase::SetParentCtrl(QWidget *previous, QWidget *next)
{
    m_previous = previous;
    m_next = next;
}

void DateControlBase::EnableMainWindow(bool enable)
{
    hrb::MainWindow::setEnabled(enable);
}

void DateControlBase::SendErrorMessage()
{
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB_DATE_ERROR_MESSAGE")), 0);
}

void DateControlBase::UseControl(bool enable)
{
    for (QWidget *field : std::as_const(m_tabStops))
        field->setEnabled(enable);
}

void DateControlBase::SetFocusCalCtrl(bool first)
{
    (first ? firstField() : lastField())->setFocus(Qt::OtherFocusReason);
}

// The frame is hidden until its owner shows it. The size is converted from dialog units using this
// widget's own font.
void DateControlBase::createFrame(QWidget *parent, int widthDu, int heightDu)
{
    setParent(parent ? parent : m_constructParent.data());
    hide();
    setBackground(true);
    resize(hrb::dialogUnitsToPixelsX(this, widthDu), hrb::dialogUnitsToPixelsY(this, heightDu));
}

void DateControlBase::placeDu(QWidget *widget, int id, const QRect &du)
{
    widget->setGeometry(hrb::dialogUnitsToPixels(this, du));
    // The height as placed is stored so that resizeEvent can later shrink the field and then grow
    // it back, never past this height.
    widget->setProperty(kPlacedHeight, widget->height());
    // An id of -1 leaves the widget with no control ID.
    if (id != -1)
        hrb::setControlId(widget, id);
}

void DateControlBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A card row may be a pixel lower than the fields in our font: they keep
    // within the control, bottom border and all.
    const auto fields = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *field : fields) {
        const QVariant placed = field->property(kPlacedHeight);
        if (!placed.isValid())
            continue;
        // For example, a field placed 20 px tall at y = 2 in an 18 px control gets 16 px. A field
        // lying wholly below the bottom edge gets 0 or less and is left alone.
        const int fitting = std::min(placed.toInt(), height() - field->y());
        if (fitting > 0 && fitting != field->height())
            field->resize(field->width(), fitting);
    }
}

void DateControlBase::watchField(QWidget *field, bool tabStop)
{
    // Every field, tab stop or not, passes through eventFilter. Only tab stops take part in
    // focusStep, UseControl and the tab order.
    field->installEventFilter(this);
    if (tabStop)
        m_tabStops.append(field);
    else
        field->setFocusPolicy(Qt::NoFocus);
}

void DateControlBase::addDateFields(bool withMonthAndDay, int labelId)
{
    m_eraList = new QComboBox(this);
    placeDu(m_eraList, kEraListId, QRect(0, 0, 29, 12));
    watchField(m_eraList);
    connect(m_eraList, &QComboBox::activated, this, [this](int entry) { onEraActivated(entry); });

    auto makeEdit = [this](int id, const QRect &du, int maxLength) {
        auto *edit = new QLineEdit(this);
        placeDu(edit, id, du);
        edit->setMaxLength(maxLength);
        // The validator is added only when the edit is created, so a class must set m_digitsOnly
        // before Create. The pattern also accepts an empty text.
        if (m_digitsOnly)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        watchField(edit);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { fieldTextChanged(edit); });
        return edit;
    };
    m_yearEdit = makeEdit(kYearId, QRect(30, 0, 20, 12), 4);
    if (withMonthAndDay) {
        m_monthEdit = makeEdit(kMonthId, QRect(61, 0, 12, 12), 2);
        m_dayEdit = makeEdit(kDayId, QRect(82, 0, 12, 12), 2);
        // With a labelId, the three labels take labelId, labelId + 1 and labelId + 2.
        addLabel(labelId == -1 ? -1 : labelId, QStringLiteral("年"), QRect(52, 3, 8, 8));
        addLabel(labelId == -1 ? -1 : labelId + 1, QStringLiteral("月"), QRect(74, 3, 8, 8));
        addLabel(labelId == -1 ? -1 : labelId + 2, QStringLiteral("日"), QRect(95, 3, 8, 8));
    }
}

QLabel *DateControlBase::addLabel(int id, const QString &text, const QRect &du)
{
    auto *label = new QLabel(text, this);
    placeDu(label, id, du);
    return label;
}

QCheckBox *DateControlBase::addNotifyCheck(const QRect &du)
{
    m_notifyCheck = new QCheckBox(QStringLiteral("通知設定"), this);
    placeDu(m_notifyCheck, kNotifyId, du);
    // The box is the last field of its row: it may take the room its text
    // needs in our font.
    const int wanted = m_notifyCheck->sizeHint().width();
    // Only a widening is applied. The control then grows so that its width reaches the box's right
    // edge, since geometry().right() is inclusive and needs the + 1.
    if (wanted > m_notifyCheck->width()) {
        m_notifyCheck->resize(wanted, m_notifyCheck->height());
        resize(qMax(width(), m_notifyCheck->geometry().right() + 1), height());
    }
    watchField(m_notifyCheck);
    connect(m_notifyCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_notify = checked ? 1 : 0;
        reportChange();
    });
    return m_notifyCheck;
}

QPushButton *DateControlBase::addButton(int id, const QString &text, const QRect &du)
{
    auto *button = new QPushButton(text, this);
    // This keeps the button from becoming a dialog's default button when it takes focus.
    button->setAutoDefault(false);
    placeDu(button, id, du);
    watchField(button);
    return button;
}

// Unnamed rows remain in m_eras but get no list entry. Each entry stores its row as data, so with
// rows "", A, B the entries are A→1 and B→2, and rowOfEntry and entryOfRow translate between the
// two.
void DateControlBase::fillEraList(const EraTable &leadingRows)
{
    m_eras = leadingRows;
    CHrbCalCtrlCom().ReadEraInfo(m_eras);
    m_eraList->clear();
    for (int row = 0; row < m_eras.size(); ++row) {
        if (!m_eras.at(row).GetEraname().isEmpty())
            m_eraList->addItem(m_eras.at(row).GetEraname(), row);
    }
}

void DateControlBase::finishCreate()
{
    // Links each tab stop to the next in the order watchField added them.
    for (int i = 1; i < m_tabStops.size(); ++i)
        QWidget::setTabOrder(m_tabStops.at(i - 1), m_tabStops.at(i));
    m_created = true;
}

int DateControlBase::rowOfEntry(int entry) const
{
    // Returns -1 for a missing list or an entry out of range, which callers treat as "no era".
    if (!m_eraList || entry < 0 || entry >= m_eraList->count())
        return -1;
    return m_eraList->itemData(entry).toInt();
}

int DateControlBase::entryOfRow(int row) const
{
    // Returns -1 when the row has no entry, which happens for unnamed rows.
    return m_eraList ? m_eraList->findData(row) : -1;
}

bool DateControlBase::isWesternEntry(int entry) const
{
    if (entry == westernEntry())
        return true;
    const int row = rowOfEntry(entry);
    // Besides the fixed western entry, any table row with a non-zero GetDiv also counts as
    // western.
    return row >= 0 && m_eras.at(row).GetDiv() != 0;
}

void DateControlBase::setYearText(int year)
{
    const QString text = QString::number(year);
    // Once an era has cut the limit to 2 digits, a western year such as 2024 needs the limit
    // raised back to 4 before it is set.
    if (m_yearEdit->maxLength() < text.size())
        m_yearEdit->setMaxLength(4);
    m_yearEdit->setText(text);
}

void DateControlBase::setNumber(QLineEdit *edit, int value)
{
    if (edit)
        edit->setText(QString::number(value));
}

bool DateControlBase::chgYear(int input, int div, bool display, int *out, int month, int day)
{
    // Western to era: the first named row, in table order, whose ChkEraDay accepts the date wins.
    // With an era starting in 2019, an input of 2024 gives era year 2024 − 2019 + 1 = 6.
    if (div == 0) {
        // A western to era conversion consumes any pending "already western" mark left by
        // takeValue.
        m_setDataFlg = false;
        // Years below 100 lie in no era and are refused like any other year
        // outside the table.
        for (int row = 0; row < m_eras.size(); ++row) {
            const CHrbEra &era = m_eras.at(row);
            const int entry = entryOfRow(row);
            if (entry < 0 || !era.ChkEraDay(input, month, day))
                continue;
            const int eraYear = input - era.GetStartYear() + 1;
            if (display) {
                m_eraList->setCurrentIndex(entry);
                setYearText(eraYear);
                m_westernDisplay = false;
            }
            if (out)
                *out = eraYear;
            m_oldSel = m_eraList->currentIndex();
            return true;
        }
        if (m_eraMessages)
            dateErrorBox(QStringLiteral("日付の入力に誤りがあります。(入力不正)"), eraMessageOwner(),
                hrb::MsgIcon::Error);
        // On failure the list goes back to the last accepted entry, and false tells the caller to
        // stop.
        m_eraList->setCurrentIndex(m_oldSel);
        return false;
    }
    if (input > 0) {
        // Era to western uses the era of m_oldSel, which is the previous selection, because the
        // list's current index may already show the new entry.
        const int row = rowOfEntry(m_oldSel);
        int western = input;
        // After takeValue the year is already western, so it is taken as it is, once, and the mark
        // is cleared. With an era starting in 1989, era year 5 instead becomes 5 + 1989 − 1 =
        // 1993. A start year of -1 leaves the number unconverted.
        if (m_setDataFlg)
            m_setDataFlg = false;
        else if (row >= 0 && m_eras.at(row).GetStartYear() != -1)
            western = input + m_eras.at(row).GetStartYear() - 1;
        if (display) {
            m_eraList->setCurrentIndex(westernEntryForDisplay());
            setYearText(western);
            m_westernDisplay = true;
        }
        if (out)
            *out = western;
    }
    // A non-positive input changes nothing shown but still counts as accepted.
    m_oldSel = m_eraList->currentIndex();
    return true;
}

void DateControlBase::onEraActivated(int entry)
{
    eraSwitch(entry);
}

void DateControlBase::eraSwitch(int entry)
{
    const int row = rowOfEntry(entry);
    if (row < 0)
        return;
    const CHrbEra &era = m_eras.at(row);
    const int number = hrb::datePartValue(m_yearEdit->text());
    const int month = (m_monthEdit && m_dayEdit) ? hrb::datePartValue(m_monthEdit->text()) : 0;
    const int day = (m_monthEdit && m_dayEdit) ? hrb::datePartValue(m_dayEdit->text()) : 0;
    // When an era entry is picked while an era year is already shown, the number stays as typed
    // and is read in the new era. The switch is refused, and the list restored, when that era does
    // not hold the resulting western date.
    if (!isWesternEntry(entry)) {
        if (m_westernDisplay) {
            // The day decides the era, whatever entry was picked.
            if (!chgYear(number, 0, true, nullptr, month, day))
                return;
            // A limit below the shown text would cut it (令和 101 to 10) and
            // the value read back would be another year than the one shown:
            // the whole era year stays for the card's check to refuse.
            m_yearEdit->setMaxLength(std::max(2, int(m_yearEdit->text().size())));
        } else if (!era.ChkEraDay(number + era.GetStartYear() - 1, month, day)) {
            if (m_eraMessages)
                dateErrorBox(QStringLiteral("日付の入力に誤りがあります。(入力不正)"), eraMessageOwner(),
                    hrb::MsgIcon::Error);
            m_eraList->setCurrentIndex(m_oldSel);
            return;
        }
        // 0 marks era notation and 1 marks western, the same values that readEraAndYear returns.
        m_eraFlag = 0;
    } else {
        if (!m_westernDisplay) {
            // The list has already moved to the western entry, but m_oldSel still names the era
            // the typed number belongs to, and chgYear converts from that era.
            chgYear(number, 1, true);
            // An empty year has nothing to convert, but the list now says
            // western, so the edit counts as western too.
            m_westernDisplay = true;
            m_yearEdit->setMaxLength(4);
        }
        m_eraFlag = 1;
    }
    // Only a switch that was accepted updates m_oldSel. Refused switches return early and keep the
    // earlier entry.
    m_oldSel = m_eraList->currentIndex();
}

void DateControlBase::readEraAndYear(int &eraFlag, int &year)
{
    const int entry = m_eraList->currentIndex();
    const int number = hrb::datePartValue(m_yearEdit->text());
    if (entry >= 0 && isWesternEntry(entry)) {
        eraFlag = 1;
        year = number;
    } else {
        eraFlag = 0;
        const int row = rowOfEntry(entry);
        // With an era starting in 2019, the text "6" gives 2024. When the era is unknown or has no
        // start year, the held m_year is kept.
        year = (row >= 0 && m_eras.at(row).GetStartYear() != -1) ? number + m_eras.at(row).GetStartYear() - 1
                                                                 : m_year;
    }
    m_eraFlag = eraFlag;
    m_year = year;
}

void DateControlBase::readValue(int &eraFlag, int &year, int &month, int &day)
{
    readEraAndYear(eraFlag, year);
    month = m_month;
    day = m_day;
}

void DateControlBase::takeValue(int eraFlag, int year, int month, int day)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_month = month;
    m_day = day;
    // The mark makes the next era-to-western chgYear take the year as western instead of adding an
    // era start to it.
    m_setDataFlg = true;
}

void DateControlBase::showNotify(int notify)
{
    m_notify = notify ? 1 : 0;
    m_notifyCheck->setChecked(m_notify != 0);
}

void DateControlBase::clearDate()
{
    m_eraList->setCurrentIndex(westernEntry());
    m_oldSel = westernEntry();
    m_westernDisplay = true;
    m_yearEdit->setMaxLength(4);
    m_yearEdit->clear();
    if (m_monthEdit)
        m_monthEdit->clear();
    if (m_dayEdit)
        m_dayEdit->clear();
    m_eraFlag = 1;
    m_year = m_month = m_day = 0;
}

void DateControlBase::showValue()
{
    // A zero date is no date: nothing of the previous value may stay behind.
    if (m_year <= 0 && m_month == 0 && m_day == 0) {
        clearDate();
        return;
    }
    // Setting a year or month text rewrites the matching member through fieldTextChanged, so the
    // month and day to show are copied first.
    const int month = m_month;
    const int day = m_day;
    if (m_year > 0) {
        showYear(m_year, m_eraFlag);
    } else {
        m_eraList->setCurrentIndex(westernEntry());
        m_oldSel = westernEntry();
        m_westernDisplay = true;
        m_yearEdit->clear();
    }
    setNumber(m_monthEdit, month);
    setNumber(m_dayEdit, day);
}

void DateControlBase::showYear(int year, int eraFlag)
{
    const bool withDay = m_monthEdit && m_dayEdit;
    // The era is chosen by day only when both the month and day edits exist. Otherwise 0 is passed
    // for both.
    if (chgYear(year, eraFlag, true, nullptr, withDay ? m_month : 0, withDay ? m_day : 0))
        return;
    // No era holds the year (the message has been shown): show it western
    // rather than leave the previous value's year in the edit.
    m_eraList->setCurrentIndex(westernEntry());
    m_oldSel = westernEntry();
    m_westernDisplay = true;
    m_eraFlag = 1;
    m_yearEdit->setMaxLength(4);
    setYearText(year);
}

void DateControlBase::showToday()
{
    const hrb::DateTime today = hrb::DateTime::currentTime();
    m_eraList->setCurrentIndex(westernEntry());
    m_oldSel = westernEntry();
    m_westernDisplay = true;
    // These texts go through fieldTextChanged like any other. The members are then set straight
    // from today's date as well.
    m_yearEdit->setText(today.format(QStringLiteral("%Y")));
    if (m_monthEdit)
        m_monthEdit->setText(today.format(QStringLiteral("%m")));
    if (m_dayEdit)
        m_dayEdit->setText(today.format(QStringLiteral("%d")));
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
}

bool DateControlBase::dateIsWellFormed(QWidget **blame) const
{
    *blame = nullptr;
    const QString yearText = m_yearEdit->text();
    const QString monthText = m_monthEdit->text();
    const QString dayText = m_dayEdit->text();
    if (monthText.isEmpty() || dayText.isEmpty())
        return false;
    const int entry = m_eraList->currentIndex();
    const bool western = entry >= 0 && isWesternEntry(entry);
    const int year = hrb::datePartValue(yearText);
    const int month = hrb::datePartValue(monthText);
    const int day = hrb::datePartValue(dayText);
    // Each later check overwrites the earlier blame, so a year of 0 together with a day of 40
    // blames the day edit.
    if (western ? (year < 100 || year > 9999) : (year < 1 || year > 99))
        *blame = m_yearEdit;
    if (month < 1 || month > 12)
        *blame = m_monthEdit;
    if (day < 1 || day > 31)
        *blame = m_dayEdit;
    if (*blame)
        return false;
    const QString eraText = western ? QString() : m_eraList->currentText();
    // Returns true when the assembled text, such as the era name followed by "6/5/1", or just
    // "2024/5/1" for western, parses as a date against the era table.
    return hrb::parseEraDate(eraText + yearText + u'/' + monthText + u'/' + dayText, m_eras).isValid();
}

void DateControlBase::dateErrorBox(const QString &text, QWidget *owner, hrb::MsgIcon icon, bool disableMain)
{
    // The main window stays disabled for as long as the modal box is open.
    if (disableMain)
        EnableMainWindow(false);
    hrb::messageBox(owner, text, hrb::MsgButtons::Ok, icon);
    if (disableMain)
        EnableMainWindow(true);
}

QWidget *DateControlBase::eraMessageOwner()
{
    return (m_eraOwnerIsSelf || !parentWidget()) ? this : parentWidget();
}

void DateControlBase::reportChange()
{
    if (!m_reportsChanges || !m_created)
        return;
    // One report per change: a change made while the main window handles a
    // report is not reported again.
    std::optional<hrb::NamedGuard> gate = hrb::NamedGuard::acquire(QStringLiteral("HRB2_DATE_CHANGE"));
    if (!gate)
        return;
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_DATE_CHANGE")), 0);
}

bool DateControlBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    // Only the control's own direct children are handled here. Everything else goes to the default
    // filter.
    if (!field || field->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // A KeyPress is consumed whenever handleKey returns true. Focus events are never consumed.
        return handleKey(field, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        fieldFocusIn(field);
        break;
    case QEvent::FocusOut:
        // The era list opening its own pop-up is no leaving.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            fieldFocusOut(field);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *DateControlBase::firstField() const
{
    return m_eraList;
}

QWidget *DateControlBase::lastField() const
{
    if (m_notifyCheck)
        return m_notifyCheck;
    // The notify box comes last when present, then the day edit, then the year edit for a
    // year-only control.
    return m_dayEdit ? m_dayEdit : m_yearEdit;
}

bool DateControlBase::isBackwardKey(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Backtab || (key == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
}

bool DateControlBase::handleKey(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    // This is checked before the Tab test below, so that a Shift+Tab reported as Key_Tab is not
    // taken as a forward move.
    if (isBackwardKey(event)) {
        if (field == m_eraList)
            focusOuter(m_previous, false);
        else
            focusStep(field, false);
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (field == lastField())
            focusOuter(m_next, true);
        else
            focusStep(field, true);
        return true;
    }
    // Escape is swallowed. All other keys go on to the field.
    return key == Qt::Key_Escape;
}

void DateControlBase::fieldFocusIn(QWidget *field)
{
    // Only the era list and the date edits record their control ID. Focus on other fields leaves
    // the last recorded ID in place.
    if (field == m_eraList || field == m_yearEdit || field == m_monthEdit || field == m_dayEdit)
        m_focusedField = hrb::controlId(field);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        CHrbCalCtrlCom::ImeOff(edit);
        if (m_selectOnFocus)
            edit->selectAll();
    } else if (field == m_eraList) {
        CHrbCalCtrlCom::ImeOff(field);
    }
}

// An empty hook that subclasses may override. Focus losses caused by a pop-up never reach it.
void DateControlBase::fieldFocusOut(QWidget *) { }

void DateControlBase::fieldTextChanged(QLineEdit *edit)
{
    // Programmatic setText calls come through here too, so showing a value both updates the
    // members and reports a change once m_created is set.
    const int value = hrb::datePartValue(edit->text());
    if (edit == m_yearEdit)
        m_year = value;
    else if (edit == m_monthEdit)
        m_month = value;
    else if (edit == m_dayEdit)
        m_day = value;
    reportChange();
}

void DateControlBase::focusStep(QWidget *from, bool forward)
{
    QList<QWidget *> stops;
    for (QWidget *w : std::as_const(m_tabStops)) {
        if (w->isVisibleTo(this) && w->isEnabled())
            stops.append(w);
    }
    if (stops.isEmpty())
        return;
    // With three stops, moving forward from index 2 gives (2 + 1) % 3 = 0, and moving back from 0
    // gives (0 + 2) % 3 = 2. A field that is not in the list moves forward to the first stop and
    // back to the last.
    qsizetype index = stops.indexOf(from);
    if (index < 0)
        index = forward ? -1 : 0;
    index = (index + (forward ? 1 : stops.size() - 1)) % stops.size();
    stops.at(index)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void DateControlBase::focusOuter(QWidget *target, bool forward)
{
    if (target)
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void DateControlBase::setBackground(bool on)
{
    m_background = on;
    QPalette pal = palette();
    if (on)
        pal.setColor(QPalette::Window, kBackground);
    else
        pal = parentWidget() ? parentWidget()->palette() : QPalette();
    setPalette(pal);
    setAutoFillBackground(on);
}

CHrbCardDateSource::Value DateControlBase::cardDate() const
{
    Value value;
    // A default Value means no date. This is returned for a missing list or year edit and for the
    // "なし" entry.
    if (!m_eraList || !m_yearEdit || m_eraList->currentText() == QStringLiteral("なし"))
        return value;
    const QString yearText = m_yearEdit->text().trimmed();
    const QString monthText = m_monthEdit ? m_monthEdit->text().trimmed() : QString();
    const QString dayText = m_dayEdit ? m_dayEdit->text().trimmed() : QString();
    if (yearText.isEmpty() && monthText.isEmpty() && dayText.isEmpty())
        return value;

    const int entry = m_eraList->currentIndex();
    int year = hrb::datePartValue(yearText);
    const CHrbEra *era = nullptr;
    if (!(entry >= 0 && isWesternEntry(entry))) {
        const int row = rowOfEntry(entry);
        // An era without a start year is not converted, and its number is checked as a western
        // year below.
        if (row >= 0 && m_eras.at(row).GetStartYear() != -1) {
            era = &m_eras.at(row);
            // An era year runs from 1 to 99; a year-only control would
            // otherwise save era year 0 as the year before the era.
            if (year < 1 || year > 99) {
                value.state = State::Invalid;
                return value;
            }
            year += era->GetStartYear() - 1;
        }
    }
    // A year-only control stands for the year's first day.
    const int month = m_monthEdit ? hrb::datePartValue(monthText) : 1;
    const int day = m_dayEdit ? hrb::datePartValue(dayText) : 1;
    const QDate date(year, month, day);
    // A year-only control's era year holds whichever of its days the era has.
    const bool beforeEra = era && m_monthEdit && m_dayEdit && !era->HasBegun(year, month, day);
    // The final range check also refuses a western year such as 99, and QDate rejects impossible
    // days such as 2/30.
    if (year < 100 || year > 9999 || !date.isValid() || beforeEra) {
        value.state = State::Invalid;
        return value;
    }
    value.state = State::Date;
    value.date = date;
    return value;
}
