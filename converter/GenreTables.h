#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace hrb::conv {

// One genre whose tables a new data file gets.
struct GenreTableSpec
{
    const char *module; // plug-in file name in the program folder
    const char *table; // the genre's main table; its _CTRL, _PRINT_CTRL, _SORT follow
    const char *detail; // detail table of a master genre, or nullptr
    const char *failure; // message when its tables cannot be created
};

// The 24 genres in the order their tables are created.
const std::vector<GenreTableSpec> &genreTables();

// Every table a genre's creation must leave in the file.
QStringList tablesOf(const GenreTableSpec &genre);

// Why a genre's tables were not made.
struct TableFailure
{
    QString message; // the genre's message; empty when every genre's tables were made
    QString module; // the genre's plug-in, when it could not be loaded
    QString detail; // the loader's or the engine's own words, for the log
};

// Creates every genre's missing tables in the data file through the genre
// plug-ins' own table creation, so the file gets exactly their tables and
// default rows; stops at the first genre that fails.
TableFailure createTables(const QString &dataFile, const QString &password);
// The same; an empty text on success, else the failing genre's message.
QString createAllTables(const QString &dataFile, const QString &password);

} // namespace hrb::conv
