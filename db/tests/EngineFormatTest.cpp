/*
 * Checks that data files pass between the sqlcipher command-line tool and the program in both
 * directions. One suite has the tool create a table and rows at two page sizes, then reads them
 * back through the program's Connection. The other writes the same table with the program and
 * passes the file through a save, compaction, page-size or password step. It then asks the tool
 * for its integrity check, its rows and the AUTOINCREMENT counter. Both suites compare against
 * kRows, so programRows must render rows exactly as the tool prints them.
 */
#include "platform/dao/Connection.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/PageSize.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

// Data files stay those of SQLCipher 3: what the sqlcipher tool writes opens
// in the program, and what the program writes opens in the tool, rows alike.
namespace {

const char *const kToolKey = "kopfet-7.3";
const char *const kNewKey = "another-7.4";
// Rows as the tool prints them by default: fields joined by '|', rows by newlines, NULL as an
// empty field and doubles with one decimal. So the second row ends with an empty Amount and the
// third starts with an empty Name.
const char *const kRows = "1|あいうえお|12.5\n2|a'b|\n3||-7.0";

// AUTOINCREMENT makes the engine keep a sqlite_sequence row for T, which the program-file test
// reads back after three inserts.
const char *const kTable = "CREATE TABLE \"T\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT,"
                           "\"Name\" VARCHAR(50) COLLATE NOCASE,\"Amount\" DOUBLE)";
// The doubled quote stores the text a'b, and the NULL values give the empty fields in kRows.
const char *const kInserts
    = "INSERT INTO T (Name, Amount) VALUES ('あいうえお', 12.5), ('a''b', NULL), (NULL, -7.0);";

// Runs script in the tool on file (key and page size given first); its
// output, or "<failed>".
QByteArray tool(const QString &file, const char *key, int pageSize, const QByteArray &script)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {file});
    p.write(QByteArray("PRAGMA key='") + key + "';\nPRAGMA cipher_page_size=" + QByteArray::number(pageSize)
        + ";\n" + script + "\n");
    p.closeWriteChannel();
    // Any text on standard error counts as failure even with exit code zero, and so does a run
    // that does not finish within 60 seconds.
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || !p.readAllStandardError().isEmpty())
        return "<failed>";
    // Trimming drops the tool's trailing newline so the result compares directly with kRows or a
    // single value such as 3.
    return p.readAllStandardOutput().trimmed();
}

QByteArray programRows(const QString &file, const char *key)
{
    hrb::dao::Connection c;
    if (!c.open(file, key))
        return "<does not open>";
    sqlite3_stmt *stmt = nullptr;
    QByteArray out;
    if (sqlite3_prepare_v2(c.handle(), "SELECT ID, Name, Amount FROM T ORDER BY ID", -1, &stmt, nullptr)
        != SQLITE_OK)
        return "<no table>";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!out.isEmpty())
            out += '\n';
        for (int col = 0; col < 3; ++col) {
            if (col)
                out += '|';
            // Doubles are printed with one decimal to match the tool, so -7 becomes -7.0; a NULL
            // column yields no text, which leaves its field empty.
            if (sqlite3_column_type(stmt, col) == SQLITE_FLOAT)
                out += QByteArray::number(sqlite3_column_double(stmt, col), 'f', 1);
            else
                out += reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

struct ToolFileCase
{
    const char *name;
    int pageSize;
};
HRB_CASE_SUITE(FileOfTheTool, ToolFileCase)

TEST_P(FileOfTheTool, OpensInTheProgramWithEveryRow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tool.hrb"));
    // The tool prints nothing when the schema and inserts succeed, so an empty result shows it
    // accepted them at this page size.
    ASSERT_EQ(tool(file, kToolKey, GetParam().pageSize, QByteArray(kTable) + ";\n" + kInserts), "");
    EXPECT_EQ(programRows(file, kToolKey), kRows);
}

INSTANTIATE_TEST_SUITE_P(PageSizes, FileOfTheTool,
    ::testing::Values(ToolFileCase {"Pages4KB", 4096}, ToolFileCase {"Pages1KBOfEarlierBuilds", 1024}),
    hrb::test::byCaseName);

struct ProgramFileCase
{
    const char *name;
    // Makes the file to look at from the program's file at source; returns
    // it and the key it opens with.
    std::function<QString(const QString &source, const QTemporaryDir &dir, const char **key)> make;
};
HRB_CASE_SUITE(FileOfTheProgram, ProgramFileCase)

TEST_P(FileOfTheProgram, OpensInTheToolWithEveryRowAndPassesItsCheck)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("default.hrb"));
    {
        // Scoped so the connection is closed before the case's step and the tool open the same
        // file.
        hrb::dao::Connection c;
        ASSERT_TRUE(c.create(source, kToolKey, hrb::dao::JapaneseOrder).ok());
        ASSERT_TRUE(c.execute(QString::fromUtf8(kTable)).ok());
        ASSERT_TRUE(c.execute(QString::fromUtf8(kInserts)).ok());
    }
    // Steps that change the key report the new one through this pointer; the others leave the tool
    // key.
    const char *key = kToolKey;
    const QString file = GetParam().make(source, dir, &key);
    ASSERT_FALSE(file.isEmpty());
    // The tool is always told 4096, even after CompactedFromEarlierPages, so every step must leave
    // 4 KB pages for these queries to succeed.
    EXPECT_EQ(tool(file, key, 4096, "PRAGMA quick_check;"), "ok");
    EXPECT_EQ(tool(file, key, 4096, "SELECT ID, Name, Amount FROM T ORDER BY ID;"), kRows);
    // A value of 3 shows the AUTOINCREMENT counter survived the step, so a next row would be given
    // ID 4.
    EXPECT_EQ(tool(file, key, 4096, "SELECT seq FROM sqlite_sequence WHERE name='T';"), "3");
}

INSTANTIATE_TEST_SUITE_P(Steps, FileOfTheProgram,
    ::testing::Values(ProgramFileCase {"Saved",
                          [](const QString &source, const QTemporaryDir &, const char **) { return source; }},
        ProgramFileCase {"Compacted",
            [](const QString &source, const QTemporaryDir &dir, const char **) {
                const QString target = dir.filePath(QStringLiteral("compacted.hrb"));
                return hrb::dao::compactFile(source, target, kToolKey, hrb::dao::GeneralOrder).ok() ? target
                                                                                                : QString();
            }},
        ProgramFileCase {"CompactedFromEarlierPages",
            [](const QString &source, const QTemporaryDir &dir, const char **) {
                const QString target = dir.filePath(QStringLiteral("compacted.hrb"));
                // The source is rewritten with 1 KB pages and then compacted; the && skips
                // compaction after a failed rewrite, and any failure returns an empty path, which
                // the test rejects.
                return hrb::test::rewriteInPageSize(source, kToolKey, 1024)
                        && hrb::dao::compactFile(source, target, kToolKey, hrb::dao::GeneralOrder).ok()
                    ? target
                    : QString();
            }},
        ProgramFileCase {"PasswordChanged",
            [](const QString &source, const QTemporaryDir &, const char **key) {
                hrb::dao::Connection c;
                *key = kNewKey;
                // The key is switched before the attempt, but a failed open or rekey returns an
                // empty path that fails the test, so the new key is only used on success.
                return c.open(source, kToolKey).ok() && c.changePassword(kNewKey).ok() ? source : QString();
            }}),
    hrb::test::byCaseName);

} // namespace
