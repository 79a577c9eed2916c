#pragma once

#include <QIcon>
#include <QString>

// The program's icon: "Hrb.ico" of the program folder, else our own drawing.
QIcon LoadAppIcon(const QString &programFolder);
