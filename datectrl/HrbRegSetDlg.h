#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "定期の設定": the user picks every month, every N months or every year and
// the day (and month). Recurrence kinds: 1 every month, 2..12 every that
// many months, -1 every year.
class CHrbRegSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CHrbRegSetDlg(QWidget *parent = nullptr);

    // Before DoModal: presets the dialog.
    void SetChoiceData(int kind, int month, int day);
    // IdOk or IdCancel.
    int DoModal();
    // After IdOk: kind, month (0 unless yearly) and day.
    void GetChoiceData(int &kind, int &month, int &day) const;

    QRadioButton *everyMonthRadio() const { return m_everyMonth; }
    QRadioButton *eachMonthRadio() const { return m_eachMonth; }
    QRadioButton *everyYearRadio() const { return m_everyYear; }
    QLineEdit *everyMonthDayEdit() const { return m_everyDayEdit; }
    QComboBox *monthsBetweenList() const { return m_monthsList; }
    QLineEdit *eachMonthDayEdit() const { return m_eachDayEdit; }
    QComboBox *yearMonthList() const { return m_yearMonthList; }
    QLineEdit *everyYearDayEdit() const { return m_yearDayEdit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialise();
    void enableByKind();
    void selectKind(int kind);
    void checkDayOnLeave(QLineEdit *edit);
    int checkValue() const;
    void onOk();
    int radioIndex() const;

    int m_everyDay = 0;
    int m_monthsMinusOne = 0;
    int m_eachDay = 0;
    int m_yearMonth = 0;
    int m_yearDay = 0;
    int m_selectedKind = 1;
    bool m_initialised = false;

    QRadioButton *m_everyMonth = nullptr;
    QRadioButton *m_eachMonth = nullptr;
    QRadioButton *m_everyYear = nullptr;
    QButtonGroup *m_radios = nullptr;
    QLineEdit *m_everyDayEdit = nullptr;
    QComboBox *m_monthsList = nullptr;
    QLineEdit *m_eachDayEdit = nullptr;
    QComboBox *m_yearMonthList = nullptr;
    QLineEdit *m_yearDayEdit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
