#pragma once

// A main window with a module agent over the dated test genres, in a
// temporary program folder. Shared by the calendar and notification tests.

#include "calendar/window/tests/plugins/DatedGenre.h"
#include "host/GenreModuleAgent.h"
#include "host/tests/AgentHarness.h"
#include "platform/dao/Connection.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/winmsg/Messages.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hrb::test {

class AgentFixture
{
public:
    AgentFixture()
    {
        mainWindow.resize(300, 200);
        agent = std::make_unique<CHrbGenreModuleAgent>();
        installMainWindow(&mainWindow, agent, commands);
    }

    ~AgentFixture()
    {
        agent.reset();
        MainWindow::install(nullptr, nullptr);
    }

    static QString built(const QString &name)
    {
        return hrb::test::buildPath(QStringLiteral("tests/calplugins/%1.so").arg(name));
    }

    // Copies (not links) the plug-in, so that two copies of one plug-in are
    // two modules with their own records.
    bool addGenre(const QString &plugin, const QString &as)
    {
        return QFile::copy(built(plugin), folder.filePath(as));
    }

    bool writeIni(const QByteArray &text) { return folder.writeFile(QStringLiteral("Hrb.ini"), text); }

    int start() { return startAgent(*agent, folder, password); }

    void setRecords(int module, const std::vector<DatedGenreRecord> &records)
    {
        auto fn = genreExport<PFN_DatedGenre_SetRecords>(*agent, module, "DatedGenre_SetRecords");
        ASSERT_NE(fn, nullptr);
        fn(records.data(), int(records.size()));
    }

    QString log(int module)
    {
        auto fn = genreExport<PFN_DatedGenre_Log>(*agent, module, "DatedGenre_Log");
        return fn ? QString::fromUtf8(fn()) : QString();
    }

    // A data file holding the genre's main and sort tables with the given
    // DataIDs, as a genre leaves them after deleting records.
    bool writeSortTable(const QString &table, const std::vector<int> &dataIds)
    {
        dao::Connection connection;
        if (!connection.create(folder.dataFile(), password, dao::JapaneseOrder))
            return false;
        QString sql = QStringLiteral(
            "CREATE TABLE \"%1\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
            "CREATE TABLE \"%1_SORT\" (DataID INTEGER PRIMARY KEY AUTOINCREMENT, SortIndex INTEGER);")
                          .arg(table);
        for (int id : dataIds)
            sql += QStringLiteral("INSERT INTO \"%1\" (ID, Name) VALUES (%2, 'r');"
                                  "INSERT INTO \"%1_SORT\" (DataID, SortIndex) VALUES (%2, %2);")
                       .arg(table)
                       .arg(id);
        return bool(connection.execute(sql));
    }

    unsigned int message(const char *name) { return registerMessage(QString::fromLatin1(name)); }
    int countCommands(const char *name) { return int(commands.count(message(name))); }

    TempProgramFolder folder;
    QWidget mainWindow;
    std::unique_ptr<CHrbGenreModuleAgent> agent;
    QList<WParam> commands;
    QByteArray password = "pass-word";
};

} // namespace hrb::test
