#pragma once

#include "genre/framework/engine/GenreCard.h"

class CHrbCalNorm;
class CHrbGolfGridDlg;
class QPushButton;

// The golf card: a person, a period and the score grid, with 新規 and 削除
// for the grid's rows.
class CHrbGolfModFormView final : public CHrbGenreCard
{
    Q_OBJECT

public:
    CHrbGolfModFormView();
    ~CHrbGolfModFormView() override;

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

    CHrbGolfGridDlg *GridDlg() const { return m_GridDlg; }
    // A period is kept from the earlier to the later day: swaps the two
    // dates (with their notations) when the end lies before the start.
    void OrderPeriod();
    void UpdateRowButtons(bool force);
    void OnAddScoreRow();
    void OnDeleteScoreRow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool GridKey(QKeyEvent *event);

    QComboBox *m_name = nullptr;
    CHrbCalNorm *m_FromDate = nullptr;
    CHrbCalNorm *m_ToDate = nullptr;
    CHrbGolfGridDlg *m_GridDlg = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};
