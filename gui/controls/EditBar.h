#pragma once

#include "gui/controls/MenuBar.h"
#include "gui/controls/RecordBar.h"

// The bar under the genre card: new, write, erase, copy and paste, then the
// record bar across the rest of the width. The five button commands go to
// the main window unchanged (wParam the registered number, lParam the button).
class CHrbEditBar final : public CHrbMenuBar
{
    Q_OBJECT
public:
    explicit CHrbEditBar(QWidget *parent = nullptr);
    ~CHrbEditBar() override;

    void GetEditBarIDs(st_HrbEditBarIDs &ids) const { ids = m_EditBarIDs; }
    void SetScrollRange(int nMin, int nMax, bool bRedraw = true);
    int SetScrollPos(int nPos, bool bRedraw = true);

    CHrbRecordBar &recordBar() { return *m_recordBar; }
    bool HasRecordBar() const { return m_bRecordBar; }

protected:
    hrb::LResult OnCommand(hrb::WParam wParam, hrb::LParam lParam) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_bRecordBar = false;
    CHrbRecordBar *m_recordBar;
    st_HrbEditBarIDs m_EditBarIDs;
};
