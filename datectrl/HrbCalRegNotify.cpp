/*
 * Implements a date control whose value is either a single date or a recurrence. Create builds the
 * inherited era and date fields, a recurrence text, three buttons and an optional notify check
 * box. DspChg swaps which group is visible: date mode or recurrence mode. SetChoiceData stores a
 * value and redraws it through DspInitData, and GetChoiceData reads it back with an interval base
 * date. CHrbCalRegNotNotify adds a leading "なし" row that leaves the date empty, and CHrbCalReg
 * drops the check box and notify value.
 */
#include "datectrl/HrbCalRegNotify.h"

#include "datectrl/HrbRegSetDlg.h"
#include "datectrl/HrbStrEdit.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kStrEditId = 32706;
constexpr int kBtnRegId = 32705;
constexpr int kBtnDayId = 32708;
constexpr int kBtnSetId = 32715;

// OnBtnSet sends 0 before the modal dialog and 1 after it, whether the dialog was accepted or not.
void sendCalendarEnable(int enable)
{
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), enable);
}
} // namespace

// The default control is 202 dialog units wide, has the notify check box and lists no rows before
// the eras.
CHrbCalRegNotify::CHrbCalRegNotify(QWidget *parent)
    : CHrbCalRegNotify(parent, 202, true, {})
{ }

CHrbCalRegNotify::CHrbCalRegNotify(QWidget *parent, int widthDu, bool withNotify, const EraTable &leadingRows)
    : DateControlBase(parent, {.widthDu = widthDu, .yearText = {}, .notify = withNotify})
    , m_leadingRows(leadingRows)
{
    m_selectOnFocus = false;
    m_eraOwnerIsSelf = true;
}

bool CHrbCalRegNotify::Create(QWidget *parent)
{
    // The width and height come from the layout given to the constructor, so Create must run after
    // construction.
    createFrame(parent, controlLayout().widthDu, controlLayout().heightDu);
    // The loop further down gathers the controls with ids 32711 to 32713, starting from the id
    // passed here, into the date-mode group.
    addDateFields(true, 32711);
    m_strEdit = new CHrbStrEdit(this);
    // The recurrence text sits where the date fields begin; DspChg keeps only one of the two
    // groups visible.
    placeDu(m_strEdit, kStrEditId, QRect(0, 0, 70, 12));
    connect(m_strEdit, &QLineEdit::textChanged, this, [this] { reportChange(); });
    // A recurrence chosen by double click is the control's value, exactly as
    // one chosen through "設定".
    connect(m_strEdit, &CHrbStrEdit::recurrenceChosen, this,
        [this](int kind, int month, int day) { takeRecurrence(kind, month, day); });
    m_btnSet = addButton(kBtnSetId, QStringLiteral("設定"), QRect(72, 0, 30, 12));
    // "定期" and "日時" share one rectangle: "定期" belongs to the date-mode group and "日時" to
    // recurrence mode, so only one shows at a time.
    m_btnReg = addButton(kBtnRegId, QStringLiteral("定期"), QRect(105, 0, 30, 12));
    m_btnDay = addButton(kBtnDayId, QStringLiteral("日時"), QRect(105, 0, 30, 12));
    // CHrbCalReg passes false, leaving m_notifyCheck null, which is why DspInitData tests it.
    if (controlLayout().notify)
        addNotifyCheck(QRect(137, 2, 37, 10));
    connect(m_btnReg, &QPushButton::clicked, this, [this] { OnBtnReg(); });
    connect(m_btnDay, &QPushButton::clicked, this, [this] { OnBtnDay(); });
    connect(m_btnSet, &QPushButton::clicked, this, [this] { OnBtnSet(); });
    // Everything in this list is shown in date mode and hidden in recurrence mode; "定期" is
    // included so it disappears with the date.
    m_dateWidgets = {m_eraList, m_yearEdit, m_monthEdit, m_dayEdit, m_btnReg};
    for (int id = 32711; id <= 32713; ++id)
        m_dateWidgets.append(hrb::controlById(this, id));
    // The leading rows are listed before the eras; CHrbCalRegNotNotify uses them for its "なし"
    // entry.
    fillEraList(m_leadingRows);
    // Fields and mode must be filled before finishCreate.
    DspInitData();
    finishCreate();
    return true;
}

// When switching to recurrence, the text is rebuilt from the stored kind, month and day. For an
// all-zero date, -2 is passed instead of the kind.
void CHrbCalRegNotify::DspChg(bool recurrence)
{
    if (recurrence) {
        QString text = m_strEdit->text();
        const bool zeroDate = m_year == 0 && m_month == 0 && m_day == 0;
        CHrbStrEdit::CnvRegStr(zeroDate ? -2 : m_kind, m_regMonth, m_regDay, text);
        // The text edit is told the current choice, so a double-click recurrence choice starts
        // from it.
        m_strEdit->SetChoiceData(m_year, m_regMonth, m_regDay, m_kind);
        m_strEdit->setText(text);
    }
    m_strEdit->setVisible(recurrence);
    m_btnSet->setVisible(recurrence);
    m_btnDay->setVisible(recurrence);
    for (QWidget *w : std::as_const(m_dateWidgets))
        w->setVisible(!recurrence);
}

// Month and day are read before any field is written and stored back afterwards. Whatever the
// field updates do to the members, they end up as the value that was passed in.
void CHrbCalRegNotify::putDateIntoFields()
{
    if (m_year == 0 && m_month == 0 && m_day == 0) {
        showToday();
        // An empty date is shown as today in western notation (era flag 1).
        m_dateNotation = 1;
        return;
    }
    const int month = m_month;
    const int day = m_day;
    showYear(m_year, m_eraFlag);
    setNumber(m_monthEdit, month);
    setNumber(m_dayEdit, day);
    m_month = month;
    m_day = day;
    m_dateNotation = m_eraFlag;
}

// The fields are filled first because DspChg reads the same stored date. Kind 0 gives date mode;
// any other kind gives recurrence mode.
void CHrbCalRegNotify::DspInitData()
{
    putDateIntoFields();
    DspChg(m_kind != 0);
    m_dateMode = m_kind == 0;
    if (m_notifyCheck)
        m_notifyCheck->setChecked(m_notify != 0);
}

// Only a recurring kind takes its month and day from base. For example, kind -1 with base
// 2000/3/15 gives m_regMonth 3 and m_regDay 15. Kind 0 leaves the earlier values alone. Notify is
// reduced to 0 or 1.
void CHrbCalRegNotify::SetChoiceData(
    int eraFlag, int year, int month, int day, int notify, int kind, const hrb::DateTime &base)
{
    takeValue(eraFlag, year, month, day);
    m_notify = notify ? 1 : 0;
    m_kind = kind;
    if (kind != 0) {
        m_regMonth = base.month();
        m_regDay = base.day();
    }
    DspInitData();
}

// The base date is built from the kind. Kind 0 gives the date itself. Kind -1 gives
// 2000/m_regMonth/m_regDay, falling back to the date's month when m_regMonth is 0. Any other kind
// gives 2000/12/m_regDay; for example, kind 3 with day 10 gives 2000/12/10.
void CHrbCalRegNotify::GetChoiceData(
    int &eraFlag, int &year, int &month, int &day, int &notify, int &kind, hrb::DateTime &base)
{
    readValue(eraFlag, year, month, day);
    m_dateNotation = eraFlag;
    notify = m_notify;
    kind = m_kind;
    if (kind == 0)
        base = hrb::DateTime(year, month, day);
    else if (kind == -1)
        base = hrb::DateTime(2000, m_regMonth == 0 ? month : m_regMonth, m_regDay);
    else
        base = hrb::DateTime(2000, 12, m_regDay);
}

// m_strEdit is null until Create has run.
void CHrbCalRegNotify::UseControl(bool enable)
{
    // The recurrence text takes no tab stop; every other field has one.
    if (m_strEdit)
        m_strEdit->setEnabled(enable);
    DateControlBase::UseControl(enable);
}

// Switching to recurrence starts as every month on day 1; the stored month is kept.
void CHrbCalRegNotify::OnBtnReg()
{
    m_kind = 1;
    m_regDay = 1;
    m_dateMode = false;
    DspChg(true);
    reportChange();
}

// Returning to date mode resets the value to today as a single date, with the recurrence month and
// day back at 1.
void CHrbCalRegNotify::OnBtnDay()
{
    m_kind = 0;
    m_dateMode = true;
    m_regMonth = 1;
    m_regDay = 1;
    const hrb::DateTime today = hrb::DateTime::currentTime();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    m_eraFlag = m_dateNotation;
    // The year just set is western whatever era the list shows.
    m_setDataFlg = true;
    DspInitData();
    reportChange();
}

// The dialog is preset with the current recurrence. Only OK changes the value; Cancel leaves it as
// it was.
void CHrbCalRegNotify::OnBtnSet()
{
    CHrbRegSetDlg dialog;
    dialog.SetChoiceData(m_kind, m_regMonth, m_regDay);
    sendCalendarEnable(0);
    if (dialog.DoModal() == hrb::IdOk) {
        int kind = 0;
        int month = 0;
        int day = 0;
        dialog.GetChoiceData(kind, month, day);
        takeRecurrence(kind, month, day);
        // Setting the rebuilt text fires textChanged, which reports the change through the
        // connection made in Create.
        QString text = m_strEdit->text();
        CHrbStrEdit::CnvRegStr(kind, month, day, text);
        m_strEdit->setText(text);
    }
    sendCalendarEnable(1);
}

// The edit receives the control's date year alongside the new recurrence.
void CHrbCalRegNotify::takeRecurrence(int kind, int month, int day)
{
    m_kind = kind;
    m_regMonth = month;
    m_regDay = day;
    m_strEdit->SetChoiceData(m_year, month, day, kind);
}

void CHrbCalRegNotify::onEraActivated(int entry)
{
    eraSwitch(entry);
    // The chosen era becomes the notation that a later OnBtnDay starts from.
    m_dateNotation = m_eraFlag;
}

void CHrbCalRegNotify::fieldTextChanged(QLineEdit *edit)
{
    // In recurrence mode the year field is hidden. Its changes are only reported and skip the base
    // class's date handling.
    if (edit == m_yearEdit && !m_dateMode) {
        reportChange();
        return;
    }
    DateControlBase::fieldTextChanged(edit);
}

QWidget *CHrbCalRegNotify::firstField() const
{
    // In recurrence mode the era list is hidden, and "設定" is the leftmost visible widget.
    return m_dateMode ? static_cast<QWidget *>(m_eraList) : m_btnSet;
}

bool CHrbCalRegNotify::handleKey(QWidget *field, QKeyEvent *event)
{
    // Only Shift+Tab in recurrence mode takes its own way back, over the
    // buttons shown.
    if (m_dateMode || !isBackwardKey(event))
        return DateControlBase::handleKey(field, event);
    // The backward order is "設定", then "日時", then the check box. From "設定" focus leaves the
    // control backwards. Any other field keeps focus, but the key is still consumed.
    if (field == m_btnSet)
        focusOuter(m_previous, false);
    else if (field == m_notifyCheck)
        m_btnDay->setFocus(Qt::BacktabFocusReason);
    else if (field == m_btnDay)
        m_btnSet->setFocus(Qt::BacktabFocusReason);
    return true;
}

// ---- CHrbCalRegNotNotify

namespace {
// The first entry of the era list that stands for no date.
CHrbEra noDateRow()
{
    // The row has the western flag 1 and years 0, which CHrbEra stores as -1, so it covers no
    // years.
    CHrbEra none;
    none.SetEraInfo(1, QStringLiteral("なし"), 0, 0);
    return none;
}
} // namespace

CHrbCalRegNotNotify::CHrbCalRegNotNotify(QWidget *parent)
    : CHrbCalRegNotify(parent, 202, true, {noDateRow()})
{ }

int CHrbCalRegNotNotify::westernEntryForDisplay() const
{
    // Row 0 is "なし", so any real selection counts as the western entry at index 1.
    return m_eraList->currentIndex() == 0 ? 0 : 1;
}

void CHrbCalRegNotNotify::SetChoiceData(
    int eraFlag, int year, int month, int day, int notify, int kind, const hrb::DateTime &base)
{
    // This must be set before calling the base, because the base's SetChoiceData calls the virtual
    // DspInitData, which reads m_noDate.
    m_noDate = year == 0 && month == 0 && day == 0;
    CHrbCalRegNotify::SetChoiceData(eraFlag, year, month, day, notify, kind, base);
}

void CHrbCalRegNotNotify::GetChoiceData(
    int &eraFlag, int &year, int &month, int &day, int &notify, int &kind, hrb::DateTime &base)
{
    // An empty date is returned as all zeros, with the current time as the base date.
    if (m_noDate) {
        eraFlag = year = month = day = notify = kind = 0;
        base = hrb::DateTime::currentTime();
        return;
    }
    CHrbCalRegNotify::GetChoiceData(eraFlag, year, month, day, notify, kind, base);
}

void CHrbCalRegNotNotify::DspInitData()
{
    // The row is selected before the base redraw. For an empty date it is selected again
    // afterwards, because showing today can move the selection.
    m_eraList->setCurrentIndex(m_noDate ? 0 : 1);
    m_oldSel = m_eraList->currentIndex();
    CHrbCalRegNotify::DspInitData();
    if (m_noDate) {
        m_eraList->setCurrentIndex(0);
        m_oldSel = 0;
    }
    // The date inputs are enabled or disabled only in date mode.
    if (m_kind == 0)
        enableDateInput(!m_noDate);
}

void CHrbCalRegNotNotify::enableDateInput(bool enable)
{
    // Only widgets visible within the control are touched, so recurrence-mode state is left alone.
    for (QWidget *w : {static_cast<QWidget *>(m_btnReg), static_cast<QWidget *>(m_notifyCheck),
             static_cast<QWidget *>(m_yearEdit), static_cast<QWidget *>(m_monthEdit),
             static_cast<QWidget *>(m_dayEdit)}) {
        if (w->isVisibleTo(this))
            w->setEnabled(enable);
    }
}

void CHrbCalRegNotNotify::onEraActivated(int entry)
{
    // One path for every way of choosing, so "なし" picked with the mouse
    // empties the date as well.
    if (entry == 0) {
        enableDateInput(false);
        // What is saved is what the user sees: an unticked box is no notify.
        m_notifyCheck->setChecked(false);
        m_notify = 0;
        m_noDate = true;
        return;
    }
    enableDateInput(true);
    m_noDate = false;
    CHrbCalRegNotify::onEraActivated(entry);
}

void CHrbCalRegNotNotify::OnBtnReg()
{
    // A recurrence always has a date, so choosing one clears "なし".
    m_noDate = false;
    CHrbCalRegNotify::OnBtnReg();
}

void CHrbCalRegNotNotify::OnBtnDay()
{
    // With no row selected, the button does nothing.
    if (m_eraList->currentIndex() < 0)
        return;
    // With "なし" selected, the base resets to today, and the overridden DspInitData selects "なし"
    // again and disables the date inputs.
    if (m_eraList->currentIndex() == 0)
        m_noDate = true;
    CHrbCalRegNotify::OnBtnDay();
}

// ---- CHrbCalReg

CHrbCalReg::CHrbCalReg(QWidget *parent)
    : CHrbCalRegNotify(parent, 165, false, {})
{ }

// This control has no check box, so notify is always stored as 0.
void CHrbCalReg::SetChoiceData(int eraFlag, int year, int month, int day, int kind, const hrb::DateTime &base)
{
    CHrbCalRegNotify::SetChoiceData(eraFlag, year, month, day, 0, kind, base);
}

void CHrbCalReg::GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &kind, hrb::DateTime &base)
{
    int notify = 0;
    // The notify value is read and discarded.
    CHrbCalRegNotify::GetChoiceData(eraFlag, year, month, day, notify, kind, base);
}

QWidget *CHrbCalReg::lastField() const
{
    // Without a check box, the last visible widget is "定期" in date mode or "日時" in recurrence
    // mode.
    return m_btnReg->isVisibleTo(this) ? m_btnReg : m_btnDay;
}
