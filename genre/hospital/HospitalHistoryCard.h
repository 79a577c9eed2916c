#pragma once

#include "genre/detailgrid/DetailGridCard.h"

// The hospital-visits card: a person, the hospital with its telephone
// number, postal code and address, and the visit grid with 新規 and 削除 for
// its rows.
class CHrbHospitalHistoryModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbHospitalHistoryModFormView();

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

private:
    QComboBox *m_name = nullptr;
    QLineEdit *m_hospital = nullptr;
    QLineEdit *m_telNo = nullptr;
    QLineEdit *m_postNo = nullptr;
    QLineEdit *m_address = nullptr;
};
