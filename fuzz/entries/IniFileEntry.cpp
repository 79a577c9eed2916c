/*
 * Loads any bytes as the INI file and makes the program's section and key lookups, including a
 * lower-case spelling of "Setting". It then writes one number to disk and reloads the file. The
 * reloaded file must give "12" for that key and the same password value as before the write.
 */
#include "fuzz/Entries.h"

#include "platform/ini/IniFile.h"

namespace hrb::fuzz {

// Hrb.ini as users edit it: the lookups the program makes, then a write of
// one value, which must read back unchanged and leave the other values be.
void fuzzIniFile(QByteArrayView input)
{
    const QString path = scratchFile(QStringLiteral("Hrb.ini"), input);
    const IniFile file = IniFile::load(path);
    static const char *const names[][2] = {
        {"Setting", "DatabasePassword"},
        {"Setting", "LastSelect"},
        {"setting", "notifydayamount"},
        {"Color", "MinusMoneyColor"},
        {"GenreSort", "Sort"},
        {"TelDirectory", "Root1"},
        {"UserInfo", "UserName"},
    };
    for (const auto &[section, key] : names) {
        (void)file.value(QString::fromLatin1(section), QString::fromLatin1(key));
        (void)file.keys(QString::fromLatin1(section));
    }
    // Captured before the write so the later comparison shows whether writing one key disturbed
    // another; an absent value must stay absent.
    const std::optional<QString> password
        = file.value(QStringLiteral("Setting"), QStringLiteral("DatabasePassword"));
    int number = 0;
    (void)ini::readNumber(path, QStringLiteral("setting"), QStringLiteral("notifydayamount"), number);

    // writeNumber reports success as 0, so any other result fails the run.
    require(ini::writeNumber(path, QStringLiteral("Setting"), QStringLiteral("LastSelect"), 12) == 0,
        "an INI value is written");
    // Reloaded from disk rather than reusing the earlier object, so the checks see what the write
    // left in the file.
    const IniFile written = IniFile::load(path);
    require(written.value(QStringLiteral("Setting"), QStringLiteral("LastSelect")) == QStringLiteral("12"),
        "a written INI value reads back");
    require(written.value(QStringLiteral("Setting"), QStringLiteral("DatabasePassword")) == password,
        "writing one INI value keeps the others");
}

} // namespace hrb::fuzz
