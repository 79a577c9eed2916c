/*
 * Reads a colour for a key from section Color of Hrb.ini beside the program and parses its "r,g,b"
 * value, falling back to the caller's default on any failure; scanNumber and scanComma advance one
 * shared position through the string.
 */
#include "gui/controls/IniColor.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace hrb::gui {

namespace {

// One "%d" of scanf: leading blanks, an optional sign, at least one digit.
std::optional<long> scanNumber(const std::string &s, std::size_t &pos)
{
    const char *begin = s.c_str() + pos;
    char *end = nullptr;
    errno = 0;
    // strtol skips leading blanks and takes a sign itself; no digits leaves end at begin.
    const long value = std::strtol(begin, &end, 10);
    if (end == begin)
        return std::nullopt;
    pos += static_cast<std::size_t>(end - begin);
    // -1 makes parseIniColor reject a huge number; pos has still moved past its digits.
    if (errno == ERANGE)
        return -1; // out of range either way
    return value;
}

bool scanComma(const std::string &s, std::size_t &pos)
{
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
    if (pos >= s.size() || s[pos] != ',')
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<QColor> parseIniColor(const QString &text)
{
    const std::string s = text.toStdString();
    std::size_t pos = 0;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !scanComma(s, pos))
            return std::nullopt;
        const std::optional<long> n = scanNumber(s, pos);
        // E.g. "51, 51 ,153" gives (51, 51, 153), while "256,0,0" or "1,2" gives nothing.
        if (!n || *n < 0 || *n > 255)
            return std::nullopt;
        channels[i] = static_cast<int>(*n);
    }
    return QColor(channels[0], channels[1], channels[2]);
}

} // namespace hrb::gui

QColor ReadIniColor(const QString &key, const QColor &crDefault)
{
    const QString iniFile = hrb::programPath(QStringLiteral("Hrb.ini"));
    QString text;
    if (hrb::ini::readText(iniFile, QStringLiteral("Color"), key, text) <= 0)
        return crDefault;
    return hrb::gui::parseIniColor(text).value_or(crDefault);
}
