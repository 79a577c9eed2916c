/*
 * Shows a recurrence in words in a read-only line edit and lets a double click change it.
 * SetChoiceData stores the kind, month and day, the double click presets the settings dialog with
 * them, and on OK it stores the dialog's choice, shows it through CnvRegStr and emits it.
 */
#include "datectrl/HrbStrEdit.h"

#include "datectrl/HrbRegSetDlg.h"
#include "platform/msgbox/MessageBox.h"

CHrbStrEdit::CHrbStrEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

void CHrbStrEdit::SetChoiceData(int year, int month, int day, int kind)
{
    m_year = year;
    m_month = month;
    m_day = day;
    m_kind = kind;
}

void CHrbStrEdit::CnvRegStr(int kind, int month, int day, QString &text)
{
    if (kind == 0)
        return;
    if (kind == -1)
        text = QStringLiteral("毎年%1月%2日").arg(month).arg(day);
    else if (kind >= 2)
        text = QStringLiteral("%1ヶ月に1回の%2日").arg(kind).arg(day);
    else if (kind == 1)
        text = QStringLiteral("毎月%1日").arg(day);
    else
        text = QStringLiteral("毎月1日");
}

void CHrbStrEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A stored day of 0, as before any SetChoiceData, opens the dialog on day 1.
    if (m_day == 0)
        m_day = 1;
    CHrbRegSetDlg dialog;
    dialog.SetChoiceData(m_kind, m_month, m_day);
    if (dialog.DoModal() == hrb::IdOk) {
        dialog.GetChoiceData(m_kind, m_month, m_day);
        // CnvRegStr starts from the current text, so kind 0 leaves what is shown unchanged.
        QString shown = text();
        CnvRegStr(m_kind, m_month, m_day, shown);
        setText(shown);
        Q_EMIT recurrenceChosen(m_kind, m_month, m_day);
    }
    QLineEdit::mouseDoubleClickEvent(event);
}
