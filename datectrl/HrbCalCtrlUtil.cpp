/*
 * Builds display texts for dates. Each CHrbCalCtrlUtil reads the era table once when it is made,
 * and FromEra formats a date as western or as era name plus era year. CEraDate pairs a date with
 * its notation. Its Format makes a new CHrbCalCtrlUtil on every call, so the era table is read
 * each time.
 */
#include "datectrl/HrbCalCtrlUtil.h"

#include "datectrl/HrbCalCtrlCom.h"

#include <algorithm>
#include <charconv>

CHrbCalCtrlUtil::CHrbCalCtrlUtil()
{
    CHrbCalCtrlCom().ReadEraInfo(m_eras);
}

namespace {

// Writes n as QString::number does.
char16_t *putNumber(char16_t *out, int n)
{
    // 16 chars hold any int; "-2147483648" needs 11.
    char digits[16];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
    for (const char *p = digits; p < r.ptr; ++p)
        *out++ = char16_t(*p);
    return out;
}

// The era's name, if any, and "%d/%02d/%02d", made in one piece without the
// formatter: a list writes one per dated cell.
QString dayText(QStringView prefix, int year, int month, int day)
{
    // Three ints of up to 11 chars each, two slashes and two padding zeros need at most 37 chars.
    char16_t digits[40];
    char16_t *end = putNumber(digits, year);
    for (const int n : {month, day}) {
        *end++ = u'/';
        // Only 0..9 get a leading zero. A negative month or day is written unpadded, so an invalid
        // date in western notation gives "-1/-1/-1".
        if (n >= 0 && n < 10)
            *end++ = u'0';
        end = putNumber(end, n);
    }
    // Both copies below fill every char, so the uninitialized buffer is fully written.
    QString text(prefix.size() + (end - digits), Qt::Uninitialized);
    std::copy(prefix.begin(), prefix.end(), text.begin());
    std::copy(digits, end, text.begin() + prefix.size());
    return text;
}

} // namespace

QString CHrbCalCtrlUtil::FromEra(int eraFlag, int year, int month, int day) const
{
    if (eraFlag != 0)
        return dayText({}, year, month, day);
    // The first named row that holds the day wins. For example, 2002/08/05 in a row starting in
    // 1989 gives era year 2002 - 1989 + 1 = 14.
    for (const CHrbEra &row : m_eras) {
        if (!row.GetEraname().isEmpty() && row.ChkEraDay(year, month, day))
            return dayText(row.GetEraname(), year - row.GetStartYear() + 1, month, day);
    }
    return QString();
}

QString CHrbCalCtrlUtil::FromEra(int eraFlag, const hrb::DateTime &date) const
{
    if (!date.isValid())
        return FromEra(eraFlag, -1, -1, -1);
    return FromEra(eraFlag, date.year(), date.month(), date.day());
}

QString CHrbCalCtrlUtil::FromSettingNotify(bool notify)
{
    return notify ? QStringLiteral("通知する") : QStringLiteral("通知しない");
}

QString CHrbCalCtrlUtil::FromSettingNotifyAndInterval(bool notify, int kind, const hrb::DateTime &base)
{
    if (!notify)
        return QStringLiteral("通知しない");
    QString prefix;
    // kind -1 means every year, 1 every month, and 2..12 every kind months. Any other kind gives
    // just "通知する" with no prefix.
    if (kind == -1)
        prefix = QStringLiteral("毎年%1月%2日に").arg(base.month()).arg(base.day());
    else if (kind == 1)
        prefix = QStringLiteral("毎月%1日に").arg(base.day());
    else if (kind >= 2 && kind <= 12)
        prefix = QStringLiteral("%1ヶ月に1回の%2日に").arg(kind).arg(base.day());
    return prefix + QStringLiteral("通知する");
}

CEraDate::CEraDate()
    : m_date(hrb::DateTime::currentTime())
{ }

CEraDate::CEraDate(int eraFlag, const hrb::DateTime &date)
    : m_eraFlag(eraFlag)
    , m_date(date)
{ }

void CEraDate::SetEraDate(int eraFlag, const hrb::DateTime &date)
{
    m_eraFlag = eraFlag;
    m_date = date;
}

QString CEraDate::Format() const
{
    // A new CHrbCalCtrlUtil per call reads the era table again for every date formatted.
    return CHrbCalCtrlUtil().FromEra(m_eraFlag, m_date);
}
