#include "genre/tests/GenreFixture.h"

#include "platform/testing/FixedClock.h"
#include "platform/testing/TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>

using namespace genretest;

namespace {

// What a first start with every genre leaves in the data file: each table's
// and index's definition, then the table's rows in the order they were
// written. Refactoring the genres must leave this exactly as it was.
class FirstStartTables : public GenreTest
{
protected:
    // The version rows carry the day the tables were made.
    hrb::test::FixedClock clock {QDate(2024, 4, 1)};

    QStringList dump()
    {
        QStringList out;
        const QStringList objects = rows(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC, name"));
        for (const QString &object : objects) {
            out.append(object);
            const QStringList parts = object.split(u'|');
            if (parts.value(0) != QStringLiteral("table")
                || parts.value(1).startsWith(QStringLiteral("sqlite_")))
                continue;
            for (const QString &row :
                rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(parts[1])))
                out.append(QStringLiteral("  ") + row);
        }
        return out;
    }
};

// Compares a dump with its golden file; on a difference the dump is written
// next to the build for a diff (a meant change copies it over the golden file).
void expectAsTheGoldenFile(const QString &actual, const char *goldenName, const char *actualName)
{
    const std::string goldenPath
        = hrb::test::sourcePath(QStringLiteral("genre/tests/") + QLatin1String(goldenName)).toStdString();
    const std::string actualPath = hrb::test::buildPath(QLatin1String(actualName)).toStdString();
    QFile golden(QString::fromStdString(goldenPath));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenPath;
    const QString expected = QString::fromUtf8(golden.readAll());
    if (actual != expected) {
        QFile out(QString::fromStdString(actualPath));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    EXPECT_TRUE(actual == expected) << "differs from " << goldenPath << "; see " << actualPath;
}

TEST_F(FirstStartTables, AreAsTheGoldenFileSays)
{
    expectAsTheGoldenFile(
        dump().join(u'\n') + u'\n', "first-start-tables.txt", "first-start-tables.actual.txt");
}

// Every plug-in's walk table (the order the keys move through its card and
// each control's limits), as the host reads it, by plug-in file name.
TEST_F(FirstStartTables, WalkTablesAreAsTheGoldenFileSays)
{
    QMap<QString, QString> blocks;
    for (int m = 0; m < agent->ModuleCount(); ++m) {
        st_CtrlWalk_Infomation *table = nullptr;
        unsigned int first = 0;
        const int result = (*agent)[m].GetCtrlIDList(table, first);
        const QString file = QFileInfo((*agent)[m].Path()).fileName();
        QString block = QString::asprintf("== %s rc=%d first=%u\n", qPrintable(file), result, first);
        for (; table && (table->nCtrlID || table->dwFlags); ++table) {
            // The C library's rounding, as the table was first dumped with.
            char line[256];
            std::snprintf(line, sizeof line, "%d %#x %d %d %.17g %.17g %d %d %d %d %d %d\n", table->nCtrlID,
                table->dwFlags, table->nMaxLength, table->nReserved, table->dMin, table->dMax,
                table->nFromDateID, table->nToDateID, table->nFromLabelID, table->nToLabelID,
                table->nParentDlgID, table->nDateGroup);
            block += QLatin1String(line);
        }
        blocks.insert(file, block);
    }
    ASSERT_EQ(blocks.size(), 24);
    expectAsTheGoldenFile(
        QStringList(blocks.values()).join(QString()), "walk-tables.txt", "walk-tables.actual.txt");
}

} // namespace
