#include "app/startup/JapaneseQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hrb::app {

void useJapaneseSystemLocale()
{
    // Qt reads the names and formats itself; no system locale needs to be
    // installed for them.
    const QByteArray japanese = "ja_JP.UTF-8";
    qputenv("LC_TIME", japanese);
    // LC_ALL would hide the line above.
    if (qEnvironmentVariableIsSet("LC_ALL") && !qgetenv("LC_ALL").startsWith("ja"))
        qputenv("LC_ALL", japanese);
}

void installJapaneseQtTexts(QCoreApplication &application)
{
    auto *texts = new QTranslator(&application);
    if (texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

} // namespace hrb::app
