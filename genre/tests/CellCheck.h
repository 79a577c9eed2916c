#pragma once

// The check of a text typed into a detail grid's cell, alike in every genre
// with a detail grid: whether the column accepts it, the message naming the
// fault, and the text the cell keeps.

#include "genre/detailgrid/DetailFields.h"
#include "platform/testing/CaseName.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

namespace genretest {

struct CellCase
{
    const char *name;
    int col;
    QString text;
    bool valid;
    QString message; // empty: none
    std::optional<QString> normalized = std::nullopt; // checked when valid and given
};
HRB_CASE_NAME(CellCase)

class CellCheck : public ::testing::TestWithParam<CellCase>
{
protected:
    // The rules are those of the genre's detail fields.
    void expectChecked(std::span<const HrbDetailField> fields)
    {
        const CellCase &c = GetParam();
        QString message, normalized;
        EXPECT_EQ(hrb::detail::checkCell(fields, c.col, c.text, message, normalized), c.valid);
        EXPECT_EQ(message, c.message);
        if (c.valid && c.normalized) {
            EXPECT_EQ(normalized, *c.normalized);
        }
    }
};

// A whole-number cell (an amount, a score): leading zeros dropped, empty
// is 0, nothing beyond 32 bits and no sign. The rows use col, and other for
// the ones a second such column of the grid checks.
inline std::vector<CellCase> wholeNumberCells(int col, int other)
{
    const QString range = QStringLiteral("値が範囲外です");
    return {CellCase {"LeadingZeros", col, "007", true, "", "7"},
        CellCase {"EmptyIsZero", other, "", true, "", "0"},
        CellCase {"Maximum", col, "2147483647", true, "", "2147483647"},
        CellCase {"BeyondRange", col, "2147483648", false, range},
        CellCase {"Negative", other, "-5", false, range}};
}

} // namespace genretest
