/*
 * Table tests for the command line. CommandLineSplit feeds texts to CHrbCommandLine::Parse and
 * compares the tokens. CommandLineOptions feeds token lists to readOptions and compares the input,
 * the output folder and the setup flag. hrb::test::byCaseName turns each case's name into the
 * test's name.
 */
#include "converter/CommandLine.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *name;
    const char *text;
    QStringList tokens;
};
HRB_CASE_SUITE(CommandLineSplit, SplitCase)

TEST_P(CommandLineSplit, GivesTheTokensInOrder)
{
    CHrbCommandLine line;
    // A parse of other text comes first. The Empty case then expects {}, which shows that Parse
    // replaces earlier tokens rather than adding to them.
    line.Parse(QStringLiteral("old"));
    line.Parse(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(line.Tokens(), GetParam().tokens);
}

// The cases fix the splitting rules. Only spaces separate tokens, and a leading space gives an
// empty first token. A quoted run keeps its blanks and its quote marks, and an unclosed quote runs
// to the end.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplit,
    testing::Values(SplitCase {"Empty", "", {}},
        SplitCase {"FiveTokens", "-in a.hrb -out /x -setup", {"-in", "a.hrb", "-out", "/x", "-setup"}},
        SplitCase {"RunOfBlanksIsOneSeparator", "-in   a.hrb", {"-in", "a.hrb"}},
        SplitCase {"LeadingBlankGivesEmptyToken", " -setup", {"", "-setup"}},
        SplitCase {"TabIsOrdinary", "a\tb c", {"a\tb", "c"}},
        SplitCase {
            "QuotedRunKeepsBlanks", "-in \"/my data/a.hrb\" -setup", {"-in", "\"/my data/a.hrb\"", "-setup"}},
        SplitCase {"TextBeforeQuoteIsAToken", "x\"a b\"", {"x", "\"a b\""}},
        SplitCase {"UnclosedQuoteRunsToTheEnd", "-in \"/a b", {"-in", "\"/a b"}}),
    hrb::test::byCaseName);

struct OptionCase
{
    const char *name;
    QStringList tokens;
    const char *input;
    const char *output;
    bool setup;
};
HRB_CASE_SUITE(CommandLineOptions, OptionCase)

TEST_P(CommandLineOptions, AreReadExactly)
{
    const hrb::conv::Options o = hrb::conv::readOptions(GetParam().tokens);
    EXPECT_EQ(o.input, QString::fromUtf8(GetParam().input));
    EXPECT_EQ(o.outputFolder, QString::fromUtf8(GetParam().output));
    EXPECT_EQ(o.setup, GetParam().setup);
}

// Options are matched case-sensitively. Each takes the next token whatever it is, a later one
// replaces an earlier one, and quotes are removed here rather than in splitting.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineOptions,
    testing::Values(OptionCase {"All", {"-in", "a.hrb", "-out", "/x", "-setup"}, "a.hrb", "/x", true},
        OptionCase {"InAsLastTokenHasNoEffect", {"-setup", "-in"}, "", "", true},
        OptionCase {"UpperCaseIsNoOption", {"-SETUP", "-IN", "a"}, "", "", false},
        OptionCase {"NextTokenTakenWhateverItIs", {"-in", "-setup"}, "-setup", "", false},
        OptionCase {"LaterReplacesEarlier", {"-out", "/a", "-out", "/b"}, "", "/b", false},
        OptionCase {"QuotesAreRemovedFromPaths", {"-in", "\"/my data/a.hrb\""}, "/my data/a.hrb", "", false},
        OptionCase {"OtherTokensIgnored", {"x", "-in", "a", "y"}, "a", "", false}),
    hrb::test::byCaseName);

} // namespace
