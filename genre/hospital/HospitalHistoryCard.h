#pragma once

#include "genre/framework/engine/GenreCard.h"

class CHrbHospitalHistoryGridDlg;
class QPushButton;

// The hospital-visits card: a person, the hospital with its telephone
// number, postal code and address, and the visit grid with 新規 and 削除 for
// its rows.
class CHrbHospitalHistoryModFormView final : public CHrbGenreCard
{
    Q_OBJECT

public:
    CHrbHospitalHistoryModFormView();
    ~CHrbHospitalHistoryModFormView() override;

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

    CHrbHospitalHistoryGridDlg *GridDlg() const { return m_GridDlg; }
    void UpdateRowButtons(bool enableDelete);
    void OnAddVisit();
    void OnDeleteVisit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool GridKey(QKeyEvent *event);

    QComboBox *m_name = nullptr;
    QLineEdit *m_hospital = nullptr;
    QLineEdit *m_telNo = nullptr;
    QLineEdit *m_postNo = nullptr;
    QLineEdit *m_address = nullptr;
    CHrbHospitalHistoryGridDlg *m_GridDlg = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};
