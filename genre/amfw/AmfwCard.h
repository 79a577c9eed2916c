#pragma once

#include "genre/detailgrid/DetailGridCard.h"

class CHrbCalNormNotify;

// The ceremonial-occasions card: the person, the kind and day of the
// occasion, its place, the gift list with 新規 and 削除 for its rows, and a
// memo.
class CHrbAmfwModFormView final : public CHrbDetailGridCard
{
    Q_OBJECT

public:
    CHrbAmfwModFormView();

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

private:
    QComboBox *m_name = nullptr;
    QComboBox *m_division = nullptr;
    CHrbCalNormNotify *m_DateCtrl = nullptr;
    QLineEdit *m_areaName = nullptr;
    QLineEdit *m_telNo = nullptr;
    QLineEdit *m_postNo = nullptr;
    QLineEdit *m_address = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};
