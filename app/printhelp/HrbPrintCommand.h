#pragma once

#include "app/printhelp/HrbPrintRequest.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLibrary;

namespace hrb::app {

// One module as the print request lists it.
struct PrintModule
{
    QString name;
    QString id;
    QString catalogSQL;
    QString chronologySQL;
    QString chronologyPrintControlSQL;
    bool shown = true; // the host's IsSelected asked with the module's ID
};

// What the print command needs of the main frame and the genre module host.
struct PrintHost
{
    QString programFolder; // where HrbPrn.so lies
    QString dataFile;
    QString password; // the data file's key
    QPointer<QWidget> splitter;

    // Checks and silently saves a changed card; 0 stops the command.
    std::function<int()> changeCheck;
    std::function<QList<PrintModule>()> modules;
    // The module index of the genre list's selection, -1 for a group.
    std::function<int()> selectedIndex;
    std::function<QWidget *()> calendarWindow;
    std::function<void(bool enable)> enableCalendar;
};

// The tool bar's print command: builds the request and hands it to the print
// plug-in. The plug-in is loaded from the program folder by its full path
// on the first request and stays loaded while this object lives; a missing
// library or entry point makes the command do nothing (the load is tried
// again next time).
class CHrbPrintCommand final
{
public:
    explicit CHrbPrintCommand(PrintHost host);
    ~CHrbPrintCommand();
    CHrbPrintCommand(const CHrbPrintCommand &) = delete;
    CHrbPrintCommand &operator=(const CHrbPrintCommand &) = delete;

    // True when the plug-in was called.
    bool OnPrint();

    st_HrbPrintRequest buildRequest() const;
    static QString libraryPath(const QString &programFolder);

private:
    PFN_HrbPrint entryPoint();

    PrintHost m_host;
    std::unique_ptr<QLibrary> m_library;
};

} // namespace hrb::app
