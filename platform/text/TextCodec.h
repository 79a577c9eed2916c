#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace hrb {

// Lengths and limits count Shift-JIS (code page 932) bytes, as the data file
// and its forms always have: ASCII and half-width katakana count 1, every
// other character 2. A character that code page 932 cannot encode (emoji,
// rare kanji) also counts 2: it still takes a place of full width on a card,
// and it is stored unchanged, so no limit is ever passed by more than one.
int sjisLength(QStringView text);

// The longest prefix of text that fits in maxBytes, never splitting a
// character (nor a surrogate pair).
QString cutToSjisBytes(QStringView text, int maxBytes);

// Files the system writes are UTF-8; files from the earlier Windows system are
// code page 932. Valid UTF-8 is taken as such, anything else as CP932.
QString decodeText(const QByteArray &bytes);
QByteArray encodeCp932(const QString &text);
QString decodeCp932(const QByteArray &bytes);

// Reads a whole text file; nothing when it is missing or unreadable.
std::optional<QString> readTextFile(const QString &path);

} // namespace hrb
