#pragma once

#include "platform/core/Status.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace hrb {

// The settings file: sections of key=value lines. Section and key names
// match without regard to case, as the Windows profile functions did; a
// write changes the one line and keeps every other line, comment and the
// order of the file.
class IniFile final
{
public:
    // An empty document when the file is missing or unreadable.
    static IniFile load(const QString &path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QStringList keys(const QString &section) const;

    Status save(const QString &path) const;
    QString text() const;

private:
    static IniFile parse(const QString &text);
    qsizetype findSection(const QString &section) const; // line index of the header, -1
    qsizetype sectionEnd(qsizetype header) const; // first line after the section
    qsizetype findKey(qsizetype header, const QString &key) const;

    QStringList m_lines;
    QString m_newline = QStringLiteral("\n");
};

// The four operations every component uses, with the results callers rely
// on. The path comes first, as it always has.
namespace ini {
// Result ignored by callers; 0 when written.
int writeText(const QString &path, const QString &section, const QString &key, const QString &text);
// 0 = written, anything else = failure.
int writeNumber(const QString &path, const QString &section, const QString &key, int number);
// > 0 = found and text holds the value; 0 = missing (text left as it was).
int readText(const QString &path, const QString &section, const QString &key, QString &text);
// > 0 = found and number holds the value; 0 = missing or not a number.
int readNumber(const QString &path, const QString &section, const QString &key, int &number);
} // namespace ini

} // namespace hrb
