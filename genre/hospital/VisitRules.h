#pragma once

#include <QString>
#include <QStringList>

// The rules of the visit grid that need no window: the columns' checks and
// the list's multi-line texts.
namespace visit {

enum VisitColumn : int {
    ColDate = 0,
    ColContent = 1,
    ColMemo = 2,
    ColumnCount = 3,
};

// Exactly "yyyy/mm/dd" naming a real day.
bool isDateText(const QString &text);

// The check of a cell text; message is what the user is shown on refusal.
bool checkCellText(int col, const QString &text, QString &message);

} // namespace visit
