// A stand-in print plug-in: writes what it was handed to print-request.txt
// beside the data file, so the test can see the request as the plug-in did.
#include "app/printhelp/HrbPrintRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#ifndef FAKE_NO_ENTRY
extern "C" __attribute__((visibility("default"))) int HrbPrint(st_HrbPrintRequest *request)
{
    QFile out(QFileInfo(request->strDataFile).dir().filePath(QStringLiteral("print-request.txt")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return 0;
    const QStringList lines {
        request->arrName.join(u','),
        request->arrID.join(u','),
        request->arrCatalogSQL.join(u','),
        request->arrChronologySQL.join(u','),
        request->arrChronologyPrintControlSQL.join(u','),
        QString::number(request->nSelectIndex),
        QString::number(request->nShowCount),
        request->strPassword,
        request->pSplitterWnd ? request->pSplitterWnd->objectName() : QStringLiteral("no splitter"),
        !request->hCalendarWnd                   ? QStringLiteral("no calendar")
            : request->hCalendarWnd->isEnabled() ? QStringLiteral("calendar enabled")
                                                 : QStringLiteral("calendar disabled"),
    };
    out.write(lines.join(u'\n').toUtf8() + "\n");
    return 1;
}
#else
extern "C" __attribute__((visibility("default"))) int HrbPrintSomethingElse()
{
    return 0;
}
#endif
