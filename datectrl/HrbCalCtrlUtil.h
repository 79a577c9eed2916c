#pragma once

#include "datectrl/HrbEra.h"
#include "platform/datetime/DateTime.h"

#include <QString>

// Date texts for lists, catalogs and prints. Each object reads the era table
// once when it is made: callers formatting many dates keep one object.
class CHrbCalCtrlUtil
{
public:
    CHrbCalCtrlUtil();
    virtual ~CHrbCalCtrlUtil() = default;

    // eraFlag 1: "Y/MM/DD"; 0: era name and era year "平成14/08/05", or the
    // empty text when no era holds the day.
    QString FromEra(int eraFlag, int year, int month, int day) const;
    QString FromEra(int eraFlag, const hrb::DateTime &date) const;
    static QString FromSettingNotify(bool notify);
    static QString FromSettingNotifyAndInterval(bool notify, int kind, const hrb::DateTime &base);

    const EraTable &eraTable() const { return m_eras; }

private:
    EraTable m_eras;
};

// A date with the notation it is shown in (1 western, 0 era).
class CEraDate
{
public:
    CEraDate(); // western, now
    CEraDate(int eraFlag, const hrb::DateTime &date);
    CEraDate(const CEraDate &) = default;
    CEraDate &operator=(const CEraDate &) = default;
    virtual ~CEraDate() = default;

    void SetEraDate(int eraFlag, const hrb::DateTime &date);
    void SetDate(const hrb::DateTime &date) { m_date = date; }
    hrb::DateTime GetDate() const { return m_date; }
    int GetEra() const { return m_eraFlag; }
    QString Format() const;

private:
    int m_eraFlag = 1;
    hrb::DateTime m_date;
};
