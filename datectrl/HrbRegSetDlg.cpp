/*
 * Implements the modal dialog that picks a monthly, every-N-months or yearly recurrence and its
 * day. SetChoiceData stores the values per row and the selected kind, and the first showEvent
 * after each done presets the widgets from them. A radio click selects a kind and enables that
 * row's inputs. A day edit is checked when focus leaves it, and OK checks the whole selected row
 * before storing the parsed values. GetChoiceData maps the internal kind (1, 2 or 3) back to a
 * recurrence kind.
 */
#include "datectrl/HrbRegSetDlg.h"

#include "datectrl/EraDateParser.h"
#include "datectrl/HrbCalCtrlCom.h"
#include "datectrl/HrbEra.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/NamedGuard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kEveryMonthRadio = 32707;
constexpr int kEachMonthRadio = 32708;
constexpr int kMonthsList = 32709;
constexpr int kEveryDayEdit = 32710;
constexpr int kEachDayEdit = 32711;
constexpr int kEveryYearRadio = 32712;
constexpr int kYearMonthList = 32713;
constexpr int kYearDayEdit = 32714;
} // namespace

CHrbRegSetDlg::CHrbRegSetDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("定期の設定"));
    setModal(true);
    // The radio buttons' texts need more room in our font than the layout
    // gives them; everything right of them moves over by the difference.
    const int radioRoom = hrb::dialogUnitsToPixelsX(this, 23);
    // For example, if "毎月" needs 10 px more than 23 dialog units, each control from x 53 moves 10
    // px right, the radios grow by 10 px, and the dialog is 10 px wider.
    const int extra = qMax(0, QRadioButton(QStringLiteral("毎月")).sizeHint().width() - radioRoom);
    auto place = [this, extra](QWidget *w, int id, const QRect &du) {
        QRect pixels = hrb::dialogUnitsToPixels(this, du);
        if (du.x() >= 53)
            pixels.translate(extra, 0);
        else if (qobject_cast<QRadioButton *>(w))
            pixels.setWidth(pixels.width() + extra);
        w->setGeometry(pixels);
        if (id != -1)
            hrb::setControlId(w, id);
    };
    // Each row of the choice (its top at y): the radio button, the list it
    // may have and the day edit followed by "日".
    auto radio = [this, &place](int id, const QString &text, int y) {
        auto *button = new QRadioButton(text, this);
        place(button, id, QRect(29, y + 2, 23, 10));
        return button;
    };
    auto list = [this, &place](int id, int y, const QString &format, int first) {
        auto *box = new QComboBox(this);
        // The lists run from first to 12. The interval list holds 2 to 12 months, so index i means
        // i + 2; the yearly list index i means month i + 1.
        for (int number = first; number <= 12; ++number)
            box->addItem(format.arg(number));
        place(box, id, QRect(53, y, 62, 12));
        return box;
    };
    auto dayEdit = [this, &place](int id, int x, int y) {
        auto *edit = new QLineEdit(this);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(2);
        place(edit, id, QRect(x, y, 40, 12));
        // The dialog filters each day edit's events so that leaving it can be checked.
        edit->installEventFilter(this);
        place(new QLabel(QStringLiteral("日"), this), -1, QRect(x + 41, y + 2, 8, 8));
        return edit;
    };
    m_everyMonth = radio(kEveryMonthRadio, QStringLiteral("毎月"), 7);
    m_everyDayEdit = dayEdit(kEveryDayEdit, 53, 7);
    m_eachMonth = radio(kEachMonthRadio, QStringLiteral("隔月"), 22);
    m_monthsList = list(kMonthsList, 22, QStringLiteral("%1ヶ月に1回"), 2);
    m_eachDayEdit = dayEdit(kEachDayEdit, 116, 22);
    m_everyYear = radio(kEveryYearRadio, QStringLiteral("毎年"), 36);
    m_yearMonthList = list(kYearMonthList, 36, QStringLiteral("%1月"), 1);
    m_yearDayEdit = dayEdit(kYearDayEdit, 116, 36);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    place(m_ok, 1, QRect(168, 7, 50, 14));
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancel->setAutoDefault(false);
    place(m_cancel, 2, QRect(168, 24, 50, 14));
    place(new QLabel(QStringLiteral("内容："), this), -1, QRect(7, 7, 19, 8));
    setFixedSize(hrb::dialogUnitsToPixelsX(this, 225) + extra, hrb::dialogUnitsToPixelsY(this, 57));

    // With no item selected, checkValue reports the list as missing until the user picks one.
    m_monthsList->setCurrentIndex(-1);
    m_yearMonthList->setCurrentIndex(-1);
    m_radios = new QButtonGroup(this);
    m_radios->addButton(m_everyMonth, 0);
    m_radios->addButton(m_eachMonth, 1);
    m_radios->addButton(m_everyYear, 2);
    // Button ids 0 to 2 become the internal kinds 1 to 3.
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) { selectKind(id + 1); });
    connect(m_ok, &QPushButton::clicked, this, &CHrbRegSetDlg::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QList<QWidget *> order = {m_everyMonth, m_everyDayEdit, m_eachMonth, m_monthsList, m_eachDayEdit,
        m_everyYear, m_yearMonthList, m_yearDayEdit, m_ok, m_cancel};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void CHrbRegSetDlg::SetChoiceData(int kind, int month, int day)
{
    // Kind 3 becomes m_monthsMinusOne 2, which initialise turns into list index 1, "3ヶ月に1回". Kind
    // 0 and other negative kinds change nothing, and the month is ignored unless the kind is
    // yearly.
    if (kind == -1) {
        m_yearMonth = month;
        m_yearDay = day;
        m_selectedKind = 3;
    } else if (kind >= 2) {
        m_monthsMinusOne = kind - 1;
        m_eachDay = day;
        m_selectedKind = 2;
    } else if (kind == 1) {
        m_everyDay = day;
        m_selectedKind = 1;
    }
}

int CHrbRegSetDlg::DoModal()
{
    return exec() == QDialog::Accepted ? hrb::IdOk : hrb::IdCancel;
}

void CHrbRegSetDlg::GetChoiceData(int &kind, int &month, int &day) const
{
    switch (m_selectedKind) {
    case 3:
        kind = -1;
        month = m_yearMonth;
        day = m_yearDay;
        break;
    case 2:
        kind = m_monthsMinusOne + 1;
        month = 0;
        day = m_eachDay;
        break;
    default:
        kind = 1;
        month = 0;
        day = m_everyDay;
        break;
    }
}

void CHrbRegSetDlg::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        m_initialised = true;
        initialise();
    }
    QDialog::showEvent(event);
}

void CHrbRegSetDlg::done(int result)
{
    // Clearing the flag makes the next show preset the widgets again from the stored values.
    m_initialised = false;
    QDialog::done(result);
}

void CHrbRegSetDlg::initialise()
{
    // The preset follows the stored values, not the selected kind.
    if (m_yearMonth >= 1 && m_yearDay >= 1) {
        // The yearly row wins if its month and day are set. Otherwise the monthly row is used if
        // the interval pair is incomplete, and the interval row if it is complete. Values outside
        // a list leave it without a selection.
        m_yearMonthList->setCurrentIndex(m_yearMonth <= 12 ? m_yearMonth - 1 : -1);
        m_yearDayEdit->setText(QString::number(m_yearDay));
        m_everyYear->setChecked(true);
    } else if (m_monthsMinusOne < 1 || m_eachDay < 1) {
        m_everyDayEdit->setText(QString::number(m_everyDay));
        m_everyMonth->setChecked(true);
    } else {
        // The interval list starts at 2 months, hence the minus one: m_monthsMinusOne 2 selects
        // index 1.
        m_monthsList->setCurrentIndex(m_monthsMinusOne <= 11 ? m_monthsMinusOne - 1 : -1);
        m_eachDayEdit->setText(QString::number(m_eachDay));
        m_eachMonth->setChecked(true);
    }
    enableByKind();
    for (QWidget *w : {static_cast<QWidget *>(m_everyDayEdit), static_cast<QWidget *>(m_eachDayEdit),
             static_cast<QWidget *>(m_yearDayEdit), static_cast<QWidget *>(m_monthsList),
             static_cast<QWidget *>(m_yearMonthList)})
        CHrbCalCtrlCom::ImeOff(w);
}

void CHrbRegSetDlg::selectKind(int kind)
{
    m_selectedKind = kind;
    enableByKind();
}

void CHrbRegSetDlg::enableByKind()
{
    m_everyDayEdit->setEnabled(m_selectedKind == 1);
    m_monthsList->setEnabled(m_selectedKind == 2);
    m_eachDayEdit->setEnabled(m_selectedKind == 2);
    m_yearMonthList->setEnabled(m_selectedKind == 3);
    m_yearDayEdit->setEnabled(m_selectedKind == 3);
}

int CHrbRegSetDlg::radioIndex() const
{
    return m_radios->checkedId();
}

bool CHrbRegSetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // A click on OK checks everything itself and a click on Cancel throws
        // the input away, so neither is a reason for a message. Tabbing onto
        // them is an ordinary leave and is checked.
        QWidget *next = QApplication::focusWidget();
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool clickedAway = reason == Qt::MouseFocusReason && (next == m_ok || next == m_cancel);
        // Only line edits are checked, and losing focus to a popup or to another window does not
        // count as leaving.
        if (edit && !clickedAway && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            checkDayOnLeave(edit);
    }
    return QDialog::eventFilter(watched, event);
}

// A day is checked when it is left, not at every keystroke, so "05" can be
// typed and no box interrupts the typing.
void CHrbRegSetDlg::checkDayOnLeave(QLineEdit *edit)
{
    // When acquire yields no guard, the day is left unchecked.
    std::optional<hrb::NamedGuard> stage = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
    if (!stage)
        return;
    const QString text = edit->text();
    // An empty day passes here; checkValue rejects it on OK.
    if (text.isEmpty())
        return;
    QString message;
    if (!CHrbEra::ChkNum(text))
        message = QStringLiteral("日付の入力に誤りがあります。(数字以外の入力)");
    else if (!CHrbCalCtrlCom::ChkInputDay(hrb::datePartValue(text)))
        message = QStringLiteral("日付の入力に誤りがあります。(入力不正)");
    if (message.isEmpty())
        return;
    hrb::messageBox(this, message, hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
    // Focus goes back to the bad day so that it can be corrected.
    edit->setFocus(Qt::OtherFocusReason);
}

// Returns the id of the control to fix, or 0 when the selected row is complete. For the interval
// row, a bad day outranks a missing list choice.
int CHrbRegSetDlg::checkValue() const
{
    auto goodDay = [](const QLineEdit *edit) {
        return CHrbEra::ChkNum(edit->text()) && CHrbCalCtrlCom::ChkInputDay(hrb::datePartValue(edit->text()));
    };
    switch (radioIndex()) {
    case 0:
        return goodDay(m_everyDayEdit) ? 0 : kEveryDayEdit;
    case 1: {
        int invalid = m_monthsList->currentIndex() < 0 ? kMonthsList : 0;
        if (!goodDay(m_eachDayEdit))
            invalid = kEachDayEdit;
        return invalid;
    }
    case 2: {
        int invalid = m_yearMonthList->currentIndex() < 0 ? kYearMonthList : 0;
        if (!goodDay(m_yearDayEdit))
            return kYearDayEdit;
        if (invalid == 0) {
            // Every year, so the day must exist in every year: 29 February
            // does not.
            static const int longest[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const int month = m_yearMonthList->currentIndex() + 1;
            // For example, index 1 is February with at most 28 days, so day 29 is rejected.
            if (hrb::datePartValue(m_yearDayEdit->text()) > longest[month - 1])
                invalid = kYearDayEdit;
        }
        return invalid;
    }
    default:
        // With no radio checked, the monthly day edit is reported.
        return kEveryDayEdit;
    }
}

void CHrbRegSetDlg::onOk()
{
    const int invalid = checkValue();
    if (invalid != 0) {
        hrb::messageBox(
            this, QStringLiteral("日付の入力に誤りがあります。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
        // The invalid id is looked up among this dialog's controls so that focus can go to it.
        if (QWidget *control = hrb::controlById(this, invalid))
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
    switch (radioIndex()) {
    case 0:
        m_everyDay = hrb::datePartValue(m_everyDayEdit->text());
        break;
    case 1:
        // List index 0, "2ヶ月に1回", is stored as 1, which GetChoiceData returns as kind 2.
        m_monthsMinusOne = m_monthsList->currentIndex() + 1;
        m_eachDay = hrb::datePartValue(m_eachDayEdit->text());
        break;
    case 2:
        m_yearMonth = CHrbCalCtrlCom::GetStrToMonth(m_yearMonthList->currentText());
        m_yearDay = hrb::datePartValue(m_yearDayEdit->text());
        break;
    }
    accept();
}
