#pragma once

#include "genre/framework/engine/GenreCard.h"

class CHrbAmfwGridDlg;
class CHrbCalNormNotify;
class QPushButton;

// The ceremonial-occasions card: the person, the kind and day of the
// occasion, its place, the gift list with 新規 and 削除 for its rows, and a
// memo.
class CHrbAmfwModFormView final : public CHrbGenreCard
{
    Q_OBJECT

public:
    CHrbAmfwModFormView();
    ~CHrbAmfwModFormView() override;

    void ClearCard() override;
    QString GetCardFieldText(int field) const override;
    void SetCardFieldTexts(const QStringList &texts, Source source) override;

    CHrbAmfwGridDlg *GridDlg() const { return m_GridDlg; }
    void UpdateRowButtons(bool forceDelete);
    void OnAddGiftRow();
    void OnDeleteGiftRow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool GridKey(QKeyEvent *event);

    QComboBox *m_name = nullptr;
    QComboBox *m_division = nullptr;
    CHrbCalNormNotify *m_DateCtrl = nullptr;
    QLineEdit *m_areaName = nullptr;
    QLineEdit *m_telNo = nullptr;
    QLineEdit *m_postNo = nullptr;
    QLineEdit *m_address = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    CHrbAmfwGridDlg *m_GridDlg = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};
