#pragma once

#include <QLineEdit>

// The read-only text that shows a recurrence in words (毎月10日). It never
// keeps the focus; a double click opens the recurrence settings preset with
// what it shows.
class CHrbStrEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CHrbStrEdit(QWidget *parent = nullptr);

    // Presets the double-click dialog.
    void SetChoiceData(int year, int month, int day, int kind);

    // The recurrence in words; kind 0 leaves text as it is, any other
    // negative kind but -1 gives "毎月1日".
    static void CnvRegStr(int kind, int month, int day, QString &text);

Q_SIGNALS:
    // The user chose a recurrence by double click (after the text changed).
    void recurrenceChosen(int kind, int month, int day);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_kind = 0;
};
