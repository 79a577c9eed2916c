#pragma once

#include "platform/dao/Result.h"
#include "platform/dao/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3_stmt;

namespace hrb::dao {

// How each field type lives in the file. The declared column type carries the
// field type, so the file describes itself:
//   Boolean BOOLEAN, Byte TINYINT, Integer SMALLINT, Long INTEGER,
//   Currency CURRENCY (integer ten-thousandths, exact), Single FLOAT,
//   Double DOUBLE, Date DATETIME ('YYYY-MM-DD HH:MM:SS' text),
//   Text VARCHAR(n) and Memo LONGTEXT (both COLLATE NOCASE), Binary
//   BINARY_BLOB, LongBinary BLOB.
QString declaredType(FieldType type, long size);
// The field type of a declared column type; nothing for a type we did not write.
std::optional<FieldType> fieldTypeOfDeclared(const char *declared, int *size = nullptr);
bool isValidFieldType(int type);

// The one text form of dates in the file; literals and Format() match it.
QString dateToStorage(const DateTime &value);
std::optional<DateTime> dateFromStorage(QStringView text);

// A value ready to bind.
struct Cell
{
    enum Kind { Null, Int, Real, Text, Blob } kind = Null;
    std::int64_t i = 0;
    double r = 0;
    QString text;
    QByteArray blob;
};

// Converts a value for a field of the given type (and Text size), with the
// engine's range and conversion checks.
Result toCell(const Variant &value, FieldType type, long size, Cell *out);
void bindCell(sqlite3_stmt *stmt, int index, const Cell &cell);
// Reads column col of the current row as a value of the field type.
Variant readColumn(sqlite3_stmt *stmt, int col, FieldType type);
// The engine's UTF-8 text as QString::fromUtf8 makes it, quicker for the
// one- to three-byte characters a household's texts are made of.
QString textFromEngine(const char *utf8, int bytes);
// The field type a computed column's value suggests.
FieldType fieldTypeOfValue(sqlite3_stmt *stmt, int col);

// Text parsers shared by the engine and the text-to-value rules. Each accepts
// what the value-to-text rules print for its type and refuses the rest.
std::optional<std::int64_t> parseInteger(QStringView text); // "1,234", "-5", "1.5" rounds half to even
std::optional<std::int64_t> parseCurrency(QStringView text); // ten-thousandths; "1,234.5678"
std::optional<double> parseReal(QStringView text); // "5.000000e-001", "1,234.5"
std::optional<bool> parseBoolean(QStringView text); // "1"/"0", "TRUE"/"FALSE", any number
std::optional<int> parseByte(QStringView text); // also "0x0A"

constexpr std::int64_t CurrencyScale = 10000;

} // namespace hrb::dao
