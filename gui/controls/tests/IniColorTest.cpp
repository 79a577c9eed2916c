/*
 * Tests how colours are read from Hrb.ini. A table of texts checks which ones parseIniColor
 * accepts as three numbers from 0 to 255. ReadIniColor is checked to return the fallback when the
 * file, the Color section or a valid value is missing.
 */
#include "gui/controls/IniColor.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase
{
    const char *name;
    const char *text;
    bool parses;
    int r, g, b;
};

// Lets GoogleTest show a case as its quoted text in failure messages instead of raw bytes.
void PrintTo(const ColorCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

// An empty fixture that exists only to carry the ColorCase parameter.
class IniColorParse : public ::testing::TestWithParam<ColorCase>
{ };

} // namespace

TEST_P(IniColorParse, TakesThreeNumbersFrom0To255)
{
    const ColorCase &c = GetParam();
    const std::optional<QColor> color = hrb::gui::parseIniColor(QString::fromUtf8(c.text));
    // For rows expected to fail only the absence of a value is checked, so their zero colour
    // fields are unused.
    ASSERT_EQ(color.has_value(), c.parses);
    if (c.parses) {
        EXPECT_EQ(*color, QColor(c.r, c.g, c.b));
    }
}

// Accepted texts include blanks around or before the commas, leading blanks and trailing text
// after the third number. Rejected ones are over 255, negative, two numbers, empty, a word, or a
// number too large for an int.
INSTANTIATE_TEST_SUITE_P(Values, IniColorParse,
    ::testing::Values(ColorCase {"plain", "255,0,0", true, 255, 0, 0},
        ColorCase {"blanks_around_commas", "255 , 0 , 0", true, 255, 0, 0},
        ColorCase {"leading_blanks_and_trailing_text", "  1,2,3 x", true, 1, 2, 3},
        ColorCase {"both_ends_of_the_range", "0,255,0", true, 0, 255, 0},
        ColorCase {"above_255", "256,0,0", false, 0, 0, 0}, ColorCase {"negative", "-1,0,0", false, 0, 0, 0},
        ColorCase {"two_numbers", "12,34", false, 0, 0, 0}, ColorCase {"empty", "", false, 0, 0, 0},
        ColorCase {"not_a_number", "red,0,0", false, 0, 0, 0},
        ColorCase {"huge_number", "99999999999999999999,0,0", false, 0, 0, 0},
        ColorCase {"blank_before_the_comma_only", "1 ,2 ,3", true, 1, 2, 3}),
    hrb::test::byCaseName);

TEST(IniColor, MissingFileSectionOrKeyGivesTheDefault)
{
    hrb::test::TempProgramFolder folder;
    const hrb::test::ProgramFolderInUse inUse(folder.path());
    const QColor fallback(241, 241, 241);
    EXPECT_EQ(ReadIniColor(QStringLiteral("ToolBarBGColor"), fallback), fallback) << "no Hrb.ini";

    folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nToolBarBGColor=1,2,3\n");
    EXPECT_EQ(ReadIniColor(QStringLiteral("ToolBarBGColor"), fallback), fallback) << "no Color section";

    // Other has only two numbers, so it falls back just like a missing key.
    folder.writeFile(QStringLiteral("Hrb.ini"), "[Color]\nToolBarBGColor=1,2,3\nOther=12,34\n");
    EXPECT_EQ(ReadIniColor(QStringLiteral("ToolBarBGColor"), fallback), QColor(1, 2, 3));
    EXPECT_EQ(ReadIniColor(QStringLiteral("Other"), fallback), fallback);
}
