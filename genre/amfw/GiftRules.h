#pragma once

#include <QString>
#include <QStringList>

// The rules of the gift grid that need no window: the columns' checks and
// the list's multi-line texts.
namespace gift {

enum GiftColumn : int {
    ColName = 0,
    ColPayment = 1,
    ColReceipt = 2,
    ColumnCount = 3,
};

inline bool isAmount(int col)
{
    return col == ColPayment || col == ColReceipt;
}

// Digits only (an empty text qualifies).
bool isDigitText(const QString &text);
// A whole number beyond what an amount may be (2147483647).
bool isOutOfLongRange(const QString &text);

// The check of a typed cell text. On success normalized holds what the cell
// keeps (amounts lose leading zeros; empty becomes "0"); on failure message
// is the text shown to the user.
bool checkCellText(int col, const QString &text, QString &message, QString &normalized);

} // namespace gift
