#include "genre/tests/GenreFixture.h"

#include "platform/testing/FixedClock.h"

#include <QFile>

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

TEST_F(FirstStartTables, AreAsTheGoldenFileSays)
{
    const QString actual = dump().join(u'\n') + u'\n';
    QFile golden(QStringLiteral(HRB_FIRST_START_GOLDEN));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << HRB_FIRST_START_GOLDEN;
    const QString expected = QString::fromUtf8(golden.readAll());
    if (actual != expected) {
        // For a diff; a meant change copies it over the golden file.
        QFile out(QStringLiteral(HRB_FIRST_START_ACTUAL));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    EXPECT_TRUE(actual == expected) << "differs from " << HRB_FIRST_START_GOLDEN << "; see "
                                    << HRB_FIRST_START_ACTUAL;
}

} // namespace
