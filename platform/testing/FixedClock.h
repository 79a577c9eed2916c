/*
 * Pins the Clock's "now" from construction and clears it on destruction; copying is barred so it
 * clears once.
 */
#pragma once

#include "platform/datetime/DateTime.h"

namespace hrb::test {

// Fixes "now" for its lifetime.
class FixedClock final
{
public:
    explicit FixedClock(const QDateTime &now) { Clock::setFixed(now); }
    // A date alone fixes now at 9:00 that day.
    explicit FixedClock(const QDate &today) : FixedClock(QDateTime(today, QTime(9, 0))) {}
    ~FixedClock() { Clock::setFixed(std::nullopt); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

} // namespace hrb::test
