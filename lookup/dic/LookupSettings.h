#pragma once

#include <QString>
#include <QStringList>

namespace hrb::dic {

// The lookups work from the program folder (hrb::programFolder()), where
// Hrb.ini and data/ live.
QString iniPath(); // <program folder>/Hrb.ini
QString dataFolder(); // <program folder>/data

// Section ResultSet. A missing key means the value that is in force
// everywhere: write into empty card fields only, and no list for one hit.
struct ResultSettings
{
    int writeMode = 2; // 1 never write, 2 only into empty fields, 3 always overwrite
    int dspList = 0; // 1 = show the list also for a single hit
};
ResultSettings readResultSettings(const QString &iniPath);
// 0 when both keys were written.
int writeResultSettings(const QString &iniPath, const ResultSettings &settings);
// The button (0 never, 1 empty fields only, 2 always) that shows a write
// mode. The lookups treat any mode other than 2 and 3 as "never".
int writeModeButton(int writeMode);

// Folders holding a telephone directory, searched in this order: keys Root1,
// Root2, ... of section TelDirectory, until the first missing number. None
// unless configured.
QStringList telephoneSearchRoots(const QString &iniPath);

} // namespace hrb::dic
