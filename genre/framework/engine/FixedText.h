#pragma once

// A number field the card shows with a fixed count of decimals.

#include "genre/framework/engine/NumberText.h"

#include <QString>

// The number with Decimals decimals, rounded; a blank text is no number and
// stays empty.
template<int Decimals> QString HrbFixedOrEmpty(const QString &text)
{
    return text.trimmed().isEmpty() ? QString() : HrbFormatFixed(HrbAtof(text), Decimals);
}
