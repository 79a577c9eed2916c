/*
 * Exercises CompanyListEditor without a dialog: choosing, adding, renaming and removing rows by
 * 1-based number, where 0 or a number past the end means no row is chosen.
 */
#include "lookup/comdlg/CompanyListEditor.h"
#include "lookup/comdlg/CompanyListFile.h"

#include <gtest/gtest.h>

using hrb::comdlg::CompanyListEditor;
using hrb::comdlg::CompanyListFile;
using Outcome = CompanyListEditor::Outcome;

TEST(CompanyListEditor, ChoosingFromTheBuiltInListGivesTheRowNumber)
{
    const CompanyListEditor editor(CompanyListFile::builtInList());
    QString number, name;
    EXPECT_EQ(editor.choose(2, number, name), Outcome::Done);
    EXPECT_EQ(number, QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("JACCS"));
    // The built-in list has five rows, so 0 and 6 both fall outside it.
    EXPECT_EQ(editor.choose(0, number, name), Outcome::NoRowChosen);
    EXPECT_EQ(editor.choose(6, number, name), Outcome::NoRowChosen);
}

TEST(CompanyListEditor, NamesStayUnique)
{
    CompanyListEditor editor({ QStringLiteral("VISA"), QStringLiteral("JCB") });
    // A name already listed and an empty name are both refused.
    EXPECT_EQ(editor.add(QStringLiteral("VISA")), Outcome::Ignored);
    EXPECT_EQ(editor.add(QString()), Outcome::Ignored);
    EXPECT_EQ(editor.add(QStringLiteral("DC")), Outcome::Done);

    EXPECT_EQ(editor.update(1, QStringLiteral("JCB")), Outcome::Ignored); // another row's name
    // Row 2 already holds JCB, so keeping its own name is allowed.
    EXPECT_EQ(editor.update(2, QStringLiteral("JCB")), Outcome::Done); // its own name
    EXPECT_EQ(editor.update(1, QString()), Outcome::Ignored);
    EXPECT_EQ(editor.update(1, QStringLiteral("VISA JAPAN")), Outcome::Done);
    // Row 0 counts as no row even with a usable name.
    EXPECT_EQ(editor.update(0, QStringLiteral("X")), Outcome::NoRowChosen);
    EXPECT_EQ(editor.names(),
        (QStringList { QStringLiteral("VISA JAPAN"), QStringLiteral("JCB"), QStringLiteral("DC") }));
}

TEST(CompanyListEditor, RemovingNeedsARowAndRenumbersTheRest)
{
    CompanyListEditor editor(CompanyListFile::builtInList());
    EXPECT_EQ(editor.remove(0), Outcome::NoRowChosen);
    // Removing row 1 moves JACCS up to row 1, as the choice below shows.
    EXPECT_EQ(editor.remove(1), Outcome::Done);
    QString number, name;
    ASSERT_EQ(editor.choose(1, number, name), Outcome::Done);
    EXPECT_EQ(name, QStringLiteral("JACCS"));
    EXPECT_EQ(editor.names().size(), 4);
}
