#pragma once

#include <QScrollArea>

namespace hrb {

// A genre card as the host sees it across the plug-in boundary: a scrolling
// form whose controls are the direct children of widget(), found by their
// IDs (setControlId, controlById). The card reports every change of those
// controls with controlChanged, so the host's control walker learns of
// typing, selections and checks without knowing the genre's widget classes.
// Defined once in this shared library, so qobject_cast and connections work
// from the host on a card built inside a plug-in.
//
// Threading: the GUI thread only. The signal is emitted synchronously while
// the control already holds its new value; a receiver may put the old value
// back (under a QSignalBlocker on the control) and may show a modal box.
class CardView : public QScrollArea
{
    Q_OBJECT

public:
    enum class Change {
        Text, // an edit's text, typed or set by code; an editable combo box's edit field
        Selection, // the entry the user chose in a combo box
        Check, // the check of a check box or radio button
        DateTime, // the value of a date-and-time picker
    };
    Q_ENUM(Change)

    explicit CardView(QWidget *parent = nullptr);
    ~CardView() override;

Q_SIGNALS:
    void controlChanged(int id, QWidget *control, hrb::CardView::Change change);
};

} // namespace hrb
