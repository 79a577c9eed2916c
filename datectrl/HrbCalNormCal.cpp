#include "datectrl/HrbCalNormCal.h"

#include "datectrl/EraDateParser.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/NamedGuard.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

CHrbCalNormCal::CHrbCalNormCal(QWidget *parent)
    : DateControlBase(parent)
{
    m_reportsChanges = false;
}

bool CHrbCalNormCal::Create(QWidget *parent)
{
    createFrame(parent, 113, 15);
    addDateFields(true);
    fillEraList();
    if (m_year == 0 && m_month == 0 && m_day == 0)
        showToday();
    else
        showValue();
    finishCreate();
    return true;
}

void CHrbCalNormCal::SetChoiceData(int eraFlag, int year, int month, int day)
{
    m_eraFlag = eraFlag;
    m_year = year;
    m_month = month;
    m_day = day;
    m_setDataFlg = true;
    showValue();
}

void CHrbCalNormCal::GetChoiceData(int &eraFlag, int &year, int &month, int &day)
{
    readEraAndYear(eraFlag, year);
    month = m_month;
    day = m_day;
}

void CHrbCalNormCal::UseControl(bool enable)
{
    for (QWidget *w : { static_cast<QWidget *>(m_eraList), static_cast<QWidget *>(m_yearEdit),
             static_cast<QWidget *>(m_monthEdit), static_cast<QWidget *>(m_dayEdit) })
        w->setEnabled(enable);
}

void CHrbCalNormCal::SetFocusCalCtrl(bool first)
{
    if (first)
        m_eraList->setFocus(Qt::OtherFocusReason);
    else
        m_dayEdit->setFocus(Qt::OtherFocusReason);
}

void CHrbCalNormCal::cancelBkColor(int)
{
    setBackground(false);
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
    if (row >= 0 && m_eras.at(row).GetDiv() == 0 && number <= 9999)
        western = QString::number(number + m_eras.at(row).GetStartYear() - 1);
    return CHrbEra::ChkDay(western, monthText, dayText);
}

bool CHrbCalNormCal::handleKey(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (field == m_dayEdit && !shift
        && (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (CheckDate(false))
            focusOuter(m_next, true);
        return true;
    }
    return DateControlBase::handleKey(field, event);
}

void CHrbCalNormCal::fieldFocusOut(QWidget *field)
{
    if (field == m_yearEdit || field == m_monthEdit || field == m_dayEdit)
        checkDate(false, field);
}
