#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The request the main program hands to the print plug-in's one entry
// point, HrbPrint. The caller builds it for one call and destroys it right
// after; the plug-in reads every field during the call and writes none.
// Both sides are built together, so the record holds Qt types.
struct st_HrbPrintRequest
{
    // The main frame's splitter; its parent window owns the print dialogs.
    QWidget *pSplitterWnd = nullptr;
    // The open calendar window, null when none is open.
    QWidget *hCalendarWnd = nullptr;
    // One entry per module, in module order.
    QStringList arrName; // genre group, "$/" and genre
    QStringList arrID;
    QStringList arrCatalogSQL;
    QStringList arrChronologySQL;
    QStringList arrChronologyPrintControlSQL;
    QString strDataFile;
    // The module whose name is selected in the genre list; -1 when the
    // selection is no module's (a genre group).
    int nSelectIndex = -1;
    QString strPassword; // the data file's key
    // Modules the settings show.
    int nShowCount = 0;
};

// The print plug-in's entry point, exported by name from HrbPrn.so:
//   extern "C" int HrbPrint(st_HrbPrintRequest *request);
// It runs the whole print dialogue modally and returns 0 when the user
// cancelled; the main program does not use the result.
extern "C" {
typedef int (*PFN_HrbPrint)(st_HrbPrintRequest *request);
}
