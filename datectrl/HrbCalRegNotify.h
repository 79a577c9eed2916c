#pragma once

#include "datectrl/DateControlBase.h"
#include "platform/datetime/DateTime.h"

class CHrbStrEdit;

// A date that may recur, with a "通知設定" check box. Date mode shows the
// era list, the date and "定期"; recurrence mode shows the recurrence in
// words with "設定" and "日時", the date staying the (hidden) base date.
// Recurrence kinds: 0 a single date, 1 every month, 2..12 every that many
// months, -1 every year. The interval base date carries the recurrence's
// month and day: the date itself for kind 0, 2000/month/day for -1 and
// 2000/12/day for 1..12.
class CHrbCalRegNotify : public DateControlBase
{
    Q_OBJECT
public:
    explicit CHrbCalRegNotify(QWidget *parent = nullptr);

    using DateControlBase::Create;
    bool Create(QWidget *parent) override;

    void SetChoiceData(
        int eraFlag, int year, int month, int day, int notify, int kind, const hrb::DateTime &base);
    virtual void GetChoiceData(
        int &eraFlag, int &year, int &month, int &day, int &notify, int &kind, hrb::DateTime &base);
    void UseControl(bool enable);

    QPushButton *settingsButton() const { return m_btnSet; }
    QPushButton *recurButton() const { return m_btnReg; }
    QPushButton *dateButton() const { return m_btnDay; }
    CHrbStrEdit *recurrenceText() const { return m_strEdit; }
    bool isDateMode() const { return m_dateMode; }

protected:
    // The recurring controls differ in their width, the check box and the
    // rows listed before the eras.
    CHrbCalRegNotify(QWidget *parent, int widthDu, bool withNotify, const EraTable &leadingRows);

    virtual void DspInitData();
    void DspChg(bool recurrence);
    void putDateIntoFields();
    virtual void OnBtnReg();
    virtual void OnBtnDay();
    void OnBtnSet();
    void takeRecurrence(int kind, int month, int day);

    void onEraActivated(int entry) override;
    bool handleKey(QWidget *field, QKeyEvent *event) override;
    void fieldTextChanged(QLineEdit *edit) override;
    QWidget *firstField() const override;

    QList<QWidget *> m_dateWidgets; // shown in date mode only (with "定期")
    CHrbStrEdit *m_strEdit = nullptr;
    QPushButton *m_btnSet = nullptr;
    QPushButton *m_btnReg = nullptr;
    QPushButton *m_btnDay = nullptr;

    int m_dateNotation = 0;
    int m_regMonth = 0;
    int m_regDay = 0;
    bool m_dateMode = true;
    int m_kind = 0;

private:
    EraTable m_leadingRows;
};

// The recurring date whose era list starts with "なし": with it the date is
// left empty.
class CHrbCalRegNotNotify : public CHrbCalRegNotify
{
    Q_OBJECT
public:
    explicit CHrbCalRegNotNotify(QWidget *parent = nullptr);

    void SetChoiceData(
        int eraFlag, int year, int month, int day, int notify, int kind, const hrb::DateTime &base);
    void GetChoiceData(
        int &eraFlag, int &year, int &month, int &day, int &notify, int &kind, hrb::DateTime &base) override;

protected:
    int westernEntry() const override { return 1; }
    int westernEntryForDisplay() const override;
    void DspInitData() override;
    void OnBtnReg() override;
    void OnBtnDay() override;
    void onEraActivated(int entry) override;

private:
    void enableDateInput(bool enable);
    bool m_noDate = false;
};

// The recurring date without check box.
class CHrbCalReg : public CHrbCalRegNotify
{
    Q_OBJECT
public:
    explicit CHrbCalReg(QWidget *parent = nullptr);

    void SetChoiceData(int eraFlag, int year, int month, int day, int kind, const hrb::DateTime &base);
    void GetChoiceData(int &eraFlag, int &year, int &month, int &day, int &kind, hrb::DateTime &base);

protected:
    QWidget *lastField() const override;
};
