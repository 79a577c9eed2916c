#pragma once

#include "lookup/comdlg/CompanyListEditor.h"

#include <QDialog>
#include <QPointer>

class CHrbGrid;
class QLineEdit;
class QPushButton;

// "会社選択": a genre's list of company names (data/Company<genre>.dat), where
// the user adds, renames and deletes names and picks one. The list is saved
// whenever the dialog is left, in the order the grid shows it; a failed save
// is told to the user.
class CHrbCompListDlg final : public QDialog
{
    Q_OBJECT

public:
    // The form's control IDs, as hrb::controlById finds them.
    enum ControlId { NameEditId = 17002, GridId = 17003, UpdateId = 17004, AddId = 17005, DeleteId = 17006 };

    explicit CHrbCompListDlg(QWidget *parent = nullptr);
    ~CHrbCompListDlg() override;

    // The genre whose list is shown; without it the shared list Company.dat.
    void SetGenreName(const QString &genre) { m_genreName = genre; }
    // 1 (IDOK) when a company was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();
    // The chosen row's number ("%ld") and name; empty when none was chosen.
    void GetChoiceData(QString &number, QString &name) const;
    // How many rows hold exactly this name.
    int Find(const QString &name) const;

    CHrbGrid *grid() const { return m_grid; }

    // "閉じる", Escape and the close box: the list is saved, nothing chosen.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();
    void OnAddBtn();
    void OnUpdBtn();
    void OnDelBtn();
    void OnOK();
    void OnClickCompList();
    void OnDblClickCompList();
    // The rows as the grid shows them, after any sorting by the title.
    hrb::comdlg::CompanyListEditor editorFromGrid() const;
    bool WriteFile();
    void enableRowButtons(bool enable);
    void enableCalendar(bool enable);
    void tellNoRowChosen();

    QString m_choiceNumber;
    QString m_choiceName;
    QPointer<QWidget> m_mainWindow;
    QString m_genreName;
    bool m_initialised = false;
    bool m_calendarDisabled = false;
    CHrbGrid *m_grid = nullptr;
    QLineEdit *m_compName = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_delete = nullptr;
};
