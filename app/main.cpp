/*
 * Prepares the process and Qt's Japanese texts, then runs the event loop only when CHrbApp's
 * start-up answers Run.
 */
#include "app/HrbApp.h"
#include "app/startup/JapaneseQt.h"
#include "app/startup/MemoryUse.h"

#include <QApplication>

int main(int argc, char **argv)
{
    hrb::app::reserveLessAddressSpace();
    // Qt's own dialogs speak Japanese, as the rest of the program does.
    hrb::app::useJapaneseSystemLocale();
    QApplication application(argc, argv);
    hrb::app::keepPaintThreads();
    hrb::app::installJapaneseQtTexts(application);
    CHrbApp app;
    // Any other start-up answer returns ExitInstance's code without ever entering the event loop.
    if (app.InitInstance(
            application.arguments(), QCoreApplication::applicationDirPath(), CHrbApp::databaseServices())
        != CHrbApp::Start::Run)
        return app.ExitInstance();
    const int code = application.exec();
    // After the loop ExitInstance's own code is dropped and the loop's code is returned.
    app.ExitInstance();
    return code;
}
