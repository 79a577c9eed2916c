#pragma once

#include "gui/controls/ColorTabCtrl.h"
#include "platform/winmsg/Messages.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class CPropertyPage;
class QPushButton;
class QStackedWidget;

// A modal property sheet whose tab row is a CColorTabCtrl: pages as tabs,
// and the buttons OK, キャンセル and 適用. Derived sheets add their pages in
// their constructor and call OnInitDialog from their own.
class CColorPropertySheet : public QDialog
{
    Q_OBJECT
public:
    // The button numbers of a property sheet.
    enum ButtonId { IDOK = 1, IDCANCEL = 2, ID_APPLY_NOW = 12321 };

    explicit CColorPropertySheet(
        const QString &caption, QWidget *pParentWnd = nullptr, unsigned int iSelectPage = 0);
    ~CColorPropertySheet() override;

    // The sheet does not own the pages (derived sheets keep them as members).
    void AddPage(CPropertyPage *page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage *GetPage(int index) const;
    CPropertyPage *GetActivePage() const { return GetPage(m_activeIndex); }
    int GetActiveIndex() const { return m_activeIndex; }
    // false when the active page refuses to be left.
    bool SetActivePage(int index);

    int DoModal();
    void EndDialog(int result);
    virtual bool OnInitDialog();
    // Commands that pages send to their sheet; true when consumed.
    virtual bool OnCommand(hrb::WParam wParam, hrb::LParam lParam);

    CColorTabCtrl &GetTabControl() { return m_tabCtrl; }
    QPushButton *GetButton(ButtonId id) const;

    // What the buttons do, callable by tests and derived sheets.
    bool PressOk();
    bool PressApply();
    void PressCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    friend class CPropertyPage;

    bool applyAll();
    void activate(int index);
    void updateApplyButton();

    // Watched: a derived sheet's member pages are gone before this base is.
    QList<QPointer<CPropertyPage>> m_pages;
    CColorTabCtrl m_tabCtrl;
    QStackedWidget *m_stack;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_apply;
    int m_selectPage;
    int m_activeIndex = -1;
    bool m_tabAttached = false;
    bool m_inInit = false;
};
