/*
 * Checks the text of one visit grid cell: a date must be a zero-padded yyyy/mm/dd naming a real
 * day, content and memo are capped by hrb::sjisLength, and other columns pass.
 */
#include "genre/hospital/VisitRules.h"

#include "platform/text/TextCodec.h"

#include <QDate>

namespace visit {

bool isDateText(const QString &text)
{
    // Both lengths must be 10, so any character that sjisLength counts as more than one is
    // refused.
    if (hrb::sjisLength(text) != 10 || text.size() != 10 || text[4] != u'/' || text[7] != u'/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // QDate refuses days the month lacks, so 2001/02/30 passes the range check but fails here.
    return QDate(year, month, day).isValid();
}

bool checkCellText(int col, const QString &text, QString &message)
{
    message.clear();
    const int bytes = hrb::sjisLength(text);
    switch (col) {
    case ColDate:
        if (isDateText(text))
            return true;
        message = QStringLiteral("yyyy/mm/ddの形式で正しい日付を入力してください");
        return false;
    case ColContent:
        if (bytes <= 50)
            return true;
        message = QStringLiteral("25文字以内で入力してください");
        return false;
    case ColMemo:
        if (bytes <= 2048)
            return true;
        message = QStringLiteral("1024文字以内で入力してください");
        return false;
    default:
        return true;
    }
}

} // namespace visit
