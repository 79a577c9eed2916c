#pragma once

#include "lookup/comdlg/ProfitLoss.h"

#include <QDialog>

class CHrbDaoRecordSet;
class CHrbGrid;
class QLineEdit;
class QPushButton;

// "簡易損益": one row per genre with what the household owns (plus colour)
// and what it has borrowed (minus colour, negated), and the total "総額".
// Reads the data file once, when the dialog is first shown, through the
// caller's record set, which stays open on the file afterwards.
class CHrbProfitLostDlg final : public QDialog
{
    Q_OBJECT

public:
    // The form's control IDs, as hrb::controlById finds them.
    enum ControlId { GridId = 17000, TotalId = 1001, NoteId = 17005 };

    explicit CHrbProfitLostDlg(QWidget *parent = nullptr);
    ~CHrbProfitLostDlg() override;

    // The record set stays the caller's; it must outlive the dialog's use.
    void SetDBInfo(const QString &dbFile, const QString &password, CHrbDaoRecordSet *recordSet);
    // 1 (IDOK) when closed with "閉じる".
    int DoModal();

    CHrbGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();
    // 1 read, 0 the data file did not open.
    int GetProfitLostData(hrb::comdlg::ProfitLossSummary &summary);
    void GetFontInfo();

    CHrbDaoRecordSet *m_recordSet = nullptr;
    QColor m_plusColor = Qt::black;
    QColor m_minusColor = Qt::red;
    QString m_dbFile;
    QString m_password;
    bool m_initialised = false;
    CHrbGrid *m_grid = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_close = nullptr;
};
