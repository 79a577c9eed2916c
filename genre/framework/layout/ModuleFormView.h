#pragma once

#include "genre/framework/layout/FormLayout.h"
#include "platform/ui/CardView.h"

#include <memory>

// The base of every genre's card. The genre builds its controls as direct
// children of widget() (the form), gives each its control ID with
// hrb::setControlId, and hands over the layout built from its layout table;
// the view places the controls by that layout whenever it is resized and
// scrolls over the size the layout used.
//
// Change reports (how the host's control walker hears of the card):
// - every edit (QLineEdit, QTextEdit, QPlainTextEdit) of the form reports a
//   new text, typed or set by code, first to the main window as
//   HRB2_DATA_NOTIFY with lParam 0 (which marks the card changed), then as
//   controlChanged(id, edit, Change::Text);
// - a combo box reports the user's choice of an entry as Change::Selection
//   (not a selection made by code) and the text of its edit field, when
//   editable, as Change::Text; a check box or radio button its check, also
//   when set by code, as Change::Check; a date-and-time edit its value as
//   Change::DateTime.
// Controls are watched from the moment they are polished (at the latest when
// the card is first shown). Controls inside a child dialog of the card (a
// date control's fields) report through that dialog, not here.
class CHrbModuleFormView : public hrb::CardView
{
    Q_OBJECT

public:
    explicit CHrbModuleFormView(int dialogId, QWidget *parent = nullptr);
    ~CHrbModuleFormView() override;

    int GetDialogID() const { return m_dialogId; }

    // Takes the layout over; its rows are measured on the view's font.
    void SetFormLayout(std::unique_ptr<CHrbFormLayout> layout);
    CHrbFormLayout *GetFormLayout() const { return m_layout.get(); }

    // Places the controls in the visible area and makes the form as large
    // as the size the layout used (the scroll extent); always true.
    virtual bool RecalcLayout();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ScrollToOrigin();
    void WatchControls();
    void WatchControl(QWidget *control);
    void ReportEditChange(QWidget *edit);
    void ReportChange(QWidget *control, Change change);

    int m_dialogId = 0;
    unsigned int m_dataNotify = 0;
    std::unique_ptr<CHrbFormLayout> m_layout;
};
