#pragma once

#include "platform/ini/IniFile.h"

#include <QString>

namespace hrb::test {

// A key of a settings file as the program reads it, "(missing)" when absent.
inline QString iniText(const QString &ini, const QString &section, const QString &key)
{
    QString value = QStringLiteral("(missing)");
    hrb::ini::readText(ini, section, key, value);
    return value;
}

} // namespace hrb::test
