#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows a QString in a failure message as its text, quoted.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
