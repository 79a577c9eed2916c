#pragma once

#include <QDate>
#include <QtPlugin>

// What the card control walker asks of a date control on a genre card: the
// date it shows. The walker finds the date control of a date group as the
// child dialog (nParentDlgID) that holds the group's parts, or else as the
// nearest ancestor of a part that implements this interface; it never reads
// era names itself, since only the date control knows the era table.
//
// A date control adopts it with
//     class CHrbCalNorm : public DateControlBase, public CHrbCardDateSource
//     { Q_OBJECT Q_INTERFACES(CHrbCardDateSource) ... };
// This header is all it needs: the lookup goes through qobject_cast, so the
// date-control library does not link the host library.
class CHrbCardDateSource
{
public:
    enum class State {
        Date, // a whole, existing date
        NoDate, // the user chose "なし" (or the control holds no date)
        Invalid, // a part is missing, out of range or the day does not exist
    };
    struct Value
    {
        State state = State::NoDate;
        QDate date; // valid only for State::Date
    };

    virtual ~CHrbCardDateSource() = default;
    virtual Value cardDate() const = 0;
};

#define CHrbCardDateSource_iid "jp.domiba.host.CardDateSource/1"
Q_DECLARE_INTERFACE(CHrbCardDateSource, CHrbCardDateSource_iid)
