#include "app/HrbApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    CHrbApp app;
    if (app.InitInstance(
            application.arguments(), QCoreApplication::applicationDirPath(), CHrbApp::databaseServices())
        != CHrbApp::Start::Run)
        return app.ExitInstance();
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
