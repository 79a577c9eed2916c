#pragma once

#include "genre/detailgrid/DetailGridCard.h"

class CHrbCalNorm;

// The golf card: a person, a period and the score grid, with 新規 and 削除
// for the grid's rows.
class CHrbGolfModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbGolfModFormView();

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

    // A period is kept from the earlier to the later day: swaps the two
    // dates (with their notations) when the end lies before the start.
    void OrderPeriod();

private:
    QComboBox *m_name = nullptr;
    CHrbCalNorm *m_FromDate = nullptr;
    CHrbCalNorm *m_ToDate = nullptr;
};
