#pragma once

#include <QString>

namespace hrb {

// The program folder: where the settings file, the data folder and the
// plug-ins live, beside the running program. Tests point it at a temporary
// folder; an empty text means the running program's folder again.
QString programFolder();
void setProgramFolder(const QString &folder);
// A path below the program folder, e.g. programPath("data/era.dat").
QString programPath(const QString &relative);

} // namespace hrb
