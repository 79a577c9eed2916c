#pragma once

#include "db/HrbDaoRecordSet.h"
#include "db/tests/DaoTestSupport.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace convtest {

inline const char *kPassword = "kopfet-7.3";

// A program folder holding the built genre plug-ins, and an empty data file.
class ConvFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin"))));
        QFile::remove(folder.filePath(QStringLiteral("Hrb.ini")));
    }

    static bool newDataFile(const QString &path)
    {
        CHrbDaoRecordSet db(path.toUtf8().constData(), kPassword);
        return db.InitDB() == 1;
    }

    // Each row of a query, made a text by `text`; "<failed>" when the query fails.
    static QStringList query(
        const QString &file, const QString &sql, const std::function<QString(const QStringList &)> &text)
    {
        return hrb::test::queryRows(file.toUtf8().constData(), kPassword, sql, text);
    }

    // The first column of every row of a query.
    static QStringList column(const QString &file, const QString &sql)
    {
        return query(file, sql, [](const QStringList &values) { return values.value(0); });
    }

    // Every row of a query, its texts joined with "|".
    static QStringList joinedRows(const QString &file, const QString &sql)
    {
        return query(file, sql, [](const QStringList &values) { return values.join(u'|'); });
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::ProgramFolderInUse inUse {folder.path()};
};

} // namespace convtest
