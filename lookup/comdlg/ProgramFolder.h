#pragma once

#include <QString>

namespace hrb::comdlg {

// The folder the company and profit-and-loss dialogs work from: the program
// folder, holding Hrb.ini and data/. Tests point it at a temporary program
// folder; an empty path puts the program's own folder back.
QString programFolder();
void setProgramFolder(const QString &folder);

QString iniPath(); // <program folder>/Hrb.ini

} // namespace hrb::comdlg
