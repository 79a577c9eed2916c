#pragma once

#include "converter/EarlierFile.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <map>
#include <ostream>
#include <vector>

// Writes small Jet 3 / Jet 4 database files for tests (never part of the
// program). The layout follows the published description of the format:
// a header page, a catalog (MSysObjects) at page 2, one definition page,
// usage maps and data pages per table, long-value pages for memos.
namespace jettest {

using hrb::conv::JetType;

enum class JetVersion { Jet3, Jet4 };

// Test lists name the version rather than its bytes.
inline void PrintTo(JetVersion v, std::ostream *os)
{
    *os << (v == JetVersion::Jet3 ? "Jet3" : "Jet4");
}

struct Column
{
    QString name;
    JetType type = JetType::Long;
    int size = 0; // Text: characters (50 when 0)
};

// A value is a null QVariant for Null; otherwise bool (Boolean), an integer
// (Byte, Integer, Long; Currency in ten-thousandths), double (Single, Double),
// QDateTime (DateTime), QString (Text, Memo).
struct Table
{
    QString name;
    std::vector<Column> columns;
    std::vector<std::vector<QVariant>> rows;
};

struct FileOptions
{
    JetVersion version = JetVersion::Jet4;
    QString password; // empty: no database password
    quint32 pageKey = 0; // not 0: every page after the header RC4-encrypted
    quint16 codePage = 932; // header code page (Jet 3 texts are CP932)
    bool compressText = true; // Jet 4: compressed unicode where it is shorter
    int inlineMemoBytes = 64; // a memo up to this size stays in its row
    double created = 40000.25; // creation date (masks the Jet 4 password)
};

// Where the writer put things, for tests that damage a file on purpose.
struct Layout
{
    QString error; // empty when the file was written
    int pageSize = 0;
    std::map<QString, std::vector<int>> dataPages; // table name -> its data pages
    std::map<QString, int> definitionPage; // table name -> its TDEF page
    std::vector<int> longValuePages;
};

Layout writeJetFile(const QString &path, const std::vector<Table> &tables, const FileOptions &options);

// Points the link of the last long-value row at that row itself, as in a
// damaged file whose chain never ends (the reading library then loops).
// Unencrypted files only; false when there is no such row.
bool loopLastLongValueRow(const QString &path, const Layout &layout, JetVersion version);

// RC4 of the page at its offset, with the page key, as the file stores it;
// for tests that change a page of an encrypted file.
QByteArray rc4(const QByteArray &key, const QByteArray &data);

} // namespace jettest
