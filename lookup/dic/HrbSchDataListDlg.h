#pragma once

#include "lookup/dic/ResultChooser.h"

#include <QDialog>
#include <QStringList>

class CHrbGrid;
class QPushButton;

// "検索結果": the hits of a postal-code search (code, address) or of a
// telephone search (number, address, name) in a grid; "確定" or a double click
// on a row chooses it. The calendar window is disabled while the list is up.
class CHrbSchDataListDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CHrbSchDataListDlg(QWidget *parent = nullptr);
    ~CHrbSchDataListDlg() override;

    // Postal form.
    void SetListData(const QStringList &postNos, const QStringList &addresses);
    // Telephone form.
    void SetListData(const QStringList &tels, const QStringList &addresses, const QStringList &names);

    // 1 (IDOK) when a row was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();

    void GetChoiceData(QString &postNo, QString &address) const;
    void GetChoiceData(QString &tel, QString &address, QString &name) const;
    // The chosen row's position in the lists given to SetListData, whatever
    // order the user sorted the grid into; -1 when none was chosen.
    int choiceIndex() const { return m_choiceIndex; }

    CHrbGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    void OnOK();
    void OnClickSchdataList();
    void OnDblClickSchdataList();
    void OnBtnSet();
    void enableCalendar(bool enable);

    QStringList m_postNos;
    QStringList m_addresses;
    QStringList m_tels;
    QStringList m_names;
    QString m_choicePostNo;
    QString m_choiceAddress;
    QString m_choiceTel;
    QString m_choiceName;
    int m_postForm = 1; // 1 postal form, 0 telephone form
    int m_sortFlag = 0; // 0: the next title click sorts ascending
    int m_choiceIndex = -1;
    bool m_initialised = false;
    bool m_calendarDisabled = false;
    CHrbGrid *m_grid = nullptr;
    QPushButton *m_settings = nullptr;
};

namespace hrb::dic {

// The chooser the searches use unless another is installed: the list dialog.
int showResultList(const SearchResultList &list);

} // namespace hrb::dic
