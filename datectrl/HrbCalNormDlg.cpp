/*
 * A captionless modal date pop-up. DoModal stores the incoming value and position, showEvent puts
 * them into the inner Fields control, and done copies the shown value back so DoModal can return
 * it on IdOk. Fields checks the date when a field is left or Enter is pressed, lets each edit keep
 * only digit text, and turns Tab, Enter and Esc into focus moves, accept and reject. m_pending
 * remembers the field whose failed check must be settled before another field's check counts.
 */
#include "datectrl/HrbCalNormDlg.h"

#include "datectrl/DateControlBase.h"
#include "datectrl/EraDateParser.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"

#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int kFieldYear = 0;
constexpr int kFieldMonth = 1;
constexpr int kFieldDay = 2;
// The era list is numbered 4; no field uses 3.
constexpr int kFieldEra = 4;
} // namespace

// The pop-up's four fields: digits only as they are typed, the date checked
// before a field is left, no message on a failed era conversion.
class CHrbCalNormDlg::Fields final : public DateControlBase
{
public:
    explicit Fields(CHrbCalNormDlg *dialog)
        : DateControlBase(dialog)
        , m_dialog(dialog)
    {
        // Change reports, era messages and the base digit filter are off, because fieldTextChanged
        // refuses non-digits with its own message.
        m_reportsChanges = false;
        m_eraMessages = false;
        m_digitsOnly = false; // refused with a message below instead
    }

    void setValue(int eraFlag, int year, int month, int day)
    {
        takeValue(eraFlag, year, month, day);
        showValue();
    }

    void value(int &eraFlag, int &year, int &month, int &day)
    {
        readEraAndYear(eraFlag, year);
        // Month and day are read straight from the edits; text that is not a number gives 0.
        month = m_month = hrb::datePartValue(m_monthEdit->text());
        day = m_day = hrb::datePartValue(m_dayEdit->text());
    }

    bool quietCheck() const
    {
        QWidget *blame = nullptr;
        return dateIsWellFormed(&blame);
    }

    // nField: 0 year, 1 month, 2 day, 4 era list, -1 none of them.
    bool chkDate(int field, QWidget *refocus)
    {
        std::optional<hrb::NamedGuard> stage
            = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
        if (!stage)
            return true;
        // While another field's check is pending, this check passes silently, so the field that
        // takes the focus from a failing field raises no second message.
        if (m_pending != -1 && m_pending != field)
            return true;
        if (!quietCheck()) {
            hrb::messageBox(m_dialog, QStringLiteral("日付の入力に誤りがあります。"), hrb::MsgButtons::Ok,
                hrb::MsgIcon::Information);
            if (refocus)
                refocus->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // A passing check settles any pending field.
        m_pending = -1;
        return true;
    }

    int fieldNumber(const QWidget *field) const
    {
        if (field == m_eraList)
            return kFieldEra;
        if (field == m_yearEdit)
            return kFieldYear;
        if (field == m_monthEdit)
            return kFieldMonth;
        if (field == m_dayEdit)
            return kFieldDay;
        return -1;
    }

protected:
    void fieldTextChanged(QLineEdit *edit) override
    {
        std::optional<hrb::NamedGuard> stage
            = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
        if (!stage)
            return;
        const QString text = edit->text();
        // Full-width digits are no number to the date either.
        const bool digits
            = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits) {
            m_lastGood[edit] = text;
            return;
        }
        hrb::messageBox(m_dialog, QStringLiteral("数値を入力してください。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Information);
        // Puts back the last digit-only text of this edit, or the empty text if it had none yet.
        edit->setText(m_lastGood.value(edit));
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    }

    void fieldFocusIn(QWidget *field) override
    {
        DateControlBase::fieldFocusIn(field);
        // Coming back to the pending field (but not the era list) clears it, so leaving that field
        // again checks it afresh.
        if (field != m_eraList && m_pending == fieldNumber(field))
            m_pending = -1;
    }

    void fieldFocusOut(QWidget *field) override
    {
        // Leaving the pop-up altogether (Esc, a click elsewhere) checks nothing.
        if (!m_dialog->isVisible() || !m_dialog->isActiveWindow())
            return;
        const int number = fieldNumber(field);
        // Only the first field left while nothing is pending becomes the pending field.
        if (m_pending == -1)
            m_pending = number;
        chkDate(number, field);
    }

    bool handleKey(QWidget *field, QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Backtab || key == Qt::Key_Tab) {
            focusStep(field, !isBackwardKey(event));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The dialog is accepted only when the check passes and no field is pending. Enter is
            // consumed either way.
            if (chkDate(fieldNumber(field), nullptr) && m_pending == -1)
                m_dialog->accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Esc always leaves: the caller's value stays as it was.
            m_dialog->reject();
            return true;
        }
        return false;
    }

private:
    CHrbCalNormDlg *m_dialog;
    int m_pending = -1;
    QHash<QLineEdit *, QString> m_lastGood;
};

CHrbCalNormDlg::CHrbCalNormDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    m_fields = new Fields(this);
    m_fields->Create(this);
    m_fields->show();
    m_fields->move(0, 0);
    // The dialog is exactly as large as the fields that Create has sized.
    setFixedSize(m_fields->size());
}

CHrbCalNormDlg::~CHrbCalNormDlg() = default;

DateControlBase *CHrbCalNormDlg::fields() const
{
    return m_fields;
}

int CHrbCalNormDlg::DoModal(int &eraFlag, int &year, int &month, int &day, int x, int y)
{
    // The value and position are applied in showEvent; m_preset makes that happen once per
    // DoModal.
    m_value = {eraFlag, year, month, day};
    m_preset = true;
    m_at = QPoint(x, y);
    const unsigned int calendarEnable = hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE"));
    // The calendar window is disabled with 0 before exec and enabled with 1 after it, whatever the
    // result.
    hrb::MainWindow::sendCommand(calendarEnable, 0);
    const int result = exec() == QDialog::Accepted ? hrb::IdOk : hrb::IdCancel;
    hrb::MainWindow::sendCommand(calendarEnable, 1);
    // Only IdOk copies the value that done stored back to the caller.
    if (result == hrb::IdOk) {
        eraFlag = m_value.eraFlag;
        year = m_value.year;
        month = m_value.month;
        day = m_value.day;
    }
    return result;
}

void CHrbCalNormDlg::SetChoiceData(int eraFlag, int year, int month, int day)
{
    m_fields->setValue(eraFlag, year, month, day);
}

void CHrbCalNormDlg::GetChoiceData(int &eraFlag, int &year, int &month, int &day)
{
    m_fields->value(eraFlag, year, month, day);
}

bool CHrbCalNormDlg::ChkDate_()
{
    return m_fields->quietCheck();
}

void CHrbCalNormDlg::showEvent(QShowEvent *event)
{
    if (m_preset) {
        m_preset = false;
        SetChoiceData(m_value.eraFlag, m_value.year, m_value.month, m_value.day);
        // x and y from DoModal are screen coordinates for the pop-up's top-left corner.
        move(m_at);
    }
    QDialog::showEvent(event);
}

void CHrbCalNormDlg::done(int result)
{
    // The value shown when the pop-up closes, however it closes; DoModal
    // passes it on only for IdOk.
    GetChoiceData(m_value.eraFlag, m_value.year, m_value.month, m_value.day);
    QDialog::done(result);
}
