#include "app/HrbApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    CHrbApp app;
    CHrbApp::Services services;
    // Until the database library is part of the program, the data file is
    // left as it is.
    services.checkDataFile = [](const QString &) { return 1; };
    if (app.InitInstance(application.arguments(), QCoreApplication::applicationDirPath(), services)
        != CHrbApp::Start::Run)
        return app.ExitInstance();
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
