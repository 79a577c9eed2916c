#include "app/HrbApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The desktop's file and folder dialogs speak Japanese, as the rest of
    // the program does.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);
    CHrbApp app;
    if (app.InitInstance(
            application.arguments(), QCoreApplication::applicationDirPath(), CHrbApp::databaseServices())
        != CHrbApp::Start::Run)
        return app.ExitInstance();
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
