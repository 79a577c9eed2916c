#pragma once

// What tests that drive the genre host as the program does share: the main
// window's answer to the genres, the start over a program folder and the
// test genres' own exports.

#include "host/GenreModuleAgent.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/winmsg/Messages.h"

#include <QLibrary>
#include <QList>

#include <memory>

namespace hrb::test {

// Lets window stand for the main window: it answers the genres' lookups
// through the agent (the one there at the time) and keeps every other
// command in commands; with cardChanges, a change the card reports marks it
// changed for the host, as the main window does.
inline void installMainWindow(QWidget *window, const std::unique_ptr<CHrbGenreModuleAgent> &agent,
    QList<WParam> &commands, bool cardChanges = false)
{
    MainWindow::install(window, [&agent, &commands, cardChanges](WParam w, LParam l) -> LResult {
        if (w == CHrbGenreModuleAgent::LookupMessageID())
            return CHrbGenreModuleAgent::AnswerLookup(agent.get(), l);
        if (cardChanges && w == registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")))
            agent->ChangeData();
        commands.append(w);
        return 0;
    });
}

// Lets window stand for the main window of a program that only looks
// things up: it answers the genres' lookups through agent, nothing else.
inline void installLookupWindow(QWidget *window, CHrbGenreModuleAgent &agent)
{
    MainWindow::install(window, [&agent](WParam w, LParam l) -> LResult {
        return w == CHrbGenreModuleAgent::LookupMessageID() ? CHrbGenreModuleAgent::AnswerLookup(&agent, l)
                                                            : 0;
    });
}

// A program start over folder: the agent is handed the settings file, the
// data file and the password, finds the genres there and sorts them.
inline int startAgent(CHrbGenreModuleAgent &agent, const TempProgramFolder &folder, QByteArray password)
{
    QByteArray ini = folder.iniFile().toLocal8Bit();
    QByteArray data = folder.dataFile().toLocal8Bit();
    const st_HrbGenreModuleInitializeData init {ini.data(), data.data(), password.data()};
    agent.SetInitializeData(&init);
    const int result = agent.Search(folder.path());
    agent.Sort();
    return result;
}

// A function a loaded test genre exports for the tests; null when it has none.
template<typename Fn> Fn genreExport(CHrbGenreModuleAgent &agent, int module, const char *name)
{
    QLibrary library(agent[module].Path());
    return reinterpret_cast<Fn>(library.resolve(name));
}

} // namespace hrb::test
