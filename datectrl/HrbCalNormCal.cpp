/*
 * Checks the calendar window's date whenever one of its edits is left, or Tab or Enter is pressed
 * in the day edit. A named guard lets only one check and its message run at a time. ChkDate gives
 * a verdict without a message, built by hand from the three edit texts and the selected era.
 */
#include "datectrl/HrbCalNormCal.h"

#include "datectrl/EraDateParser.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/NamedGuard.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

CHrbCalNormCal::CHrbCalNormCal(QWidget *parent)
    : CHrbCalNorm(parent)
{
    m_reportsChanges = false;
}

bool CHrbCalNormCal::CheckDate(bool focus)
{
    return checkDate(focus, nullptr);
}

bool CHrbCalNormCal::checkDate(bool focusBlame, QWidget *refocus)
{
    std::optional<hrb::NamedGuard> stage = hrb::NamedGuard::acquire(QStringLiteral("HRB2_CHECKVALUE_STAGE"));
    if (!stage)
        return true;
    QWidget *blame = nullptr;
    // dateIsWellFormed sets blame to the field at fault, which gets the focus only when focusBlame
    // is set.
    if (dateIsWellFormed(&blame))
        return true;
    dateErrorBox(QStringLiteral("日付の入力に誤りがあります。"), this, hrb::MsgIcon::Information);
    // Still inside the check: the focus moves below must not start another.
    if (focusBlame && blame)
        blame->setFocus(Qt::OtherFocusReason);
    else if (refocus)
        refocus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CHrbCalNormCal::ChkDate()
{
    const QString yearText = m_yearEdit->text();
    const QString monthText = m_monthEdit->text();
    const QString dayText = m_dayEdit->text();
    if (!CHrbEra::ChkNum(yearText) || !CHrbEra::ChkNum(monthText) || !CHrbEra::ChkNum(dayText))
        return false;
    QString western = yearText;
    const int row = rowOfEntry(m_eraList->currentIndex());
    const int number = hrb::datePartValue(yearText);
    // An era year is turned into a western year before the day check. For example, a row starting
    // in 1989 and year 31 give 1989 + 31 - 1 = 2019. Years above 9999, and rows with a non-zero
    // div, stay as typed.
    if (row >= 0 && m_eras.at(row).GetDiv() == 0 && number <= 9999)
        western = QString::number(number + m_eras.at(row).GetStartYear() - 1);
    return CHrbEra::ChkDay(western, monthText, dayText);
}

bool CHrbCalNormCal::handleKey(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Shift+Tab and every other key fall through to the base handling.
    if (field == m_dayEdit && !shift
        && (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The box disables the main window, which takes the focus from the
        // day edit when the control lies in one of its windows.
        if (checkDate(false, m_dayEdit))
            focusOuter(m_next, true);
        // The key is consumed even when the check fails, so the focus stays in the control.
        return true;
    }
    return DateControlBase::handleKey(field, event);
}

void CHrbCalNormCal::fieldFocusOut(QWidget *field)
{
    if (field == m_yearEdit || field == m_monthEdit || field == m_dayEdit)
        checkDate(false, field);
}
