/*
 * Keeps a settings file as its list of lines, so reads search those lines and a write edits or
 * inserts one line and saves every other line as it was. load reads the bytes and returns the
 * cached document when path and bytes match the last parse; otherwise parse splits the decoded
 * text into lines. Lookups go through findSection, sectionEnd and findKey, which compare names
 * without regard to case and take the first match. The ini functions wrap load, value, setValue
 * and save into one call each, and turn the results into the integer codes the header describes.
 */
#include "platform/ini/IniFile.h"

#include "platform/files/FileOps.h"
#include "platform/text/TextCodec.h"

#include <QFile>
#include <QMutex>

namespace hrb {

namespace {

// Views, not copies: a line may be megabytes long, and every lookup looks
// at every line of the section.

// "[Name]" with optional blanks and a trailing comment; the name or nothing.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    // "[Name] ; c" gives "Name", "[]" gives an empty name, and "[abc" with no closing bracket is
    // no header at all.
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<QStringView> keyOf(QStringView line)
{
    const QStringView t = line.trimmed();
    // A line opening with '[' is never a key, even an unclosed header such as "[abc=1".
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    // eq of 0 means a line like "=x", which has no key.
    if (eq <= 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

QString valueOf(QStringView line)
{
    // Only called for lines keyOf accepted, so an '=' is present; the value is everything after
    // the first one, trimmed, so " a = b=c " gives "b=c".
    return line.mid(line.indexOf(u'=') + 1).trimmed().toString();
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The last file parsed, with the bytes it was parsed from. Start-up reads
// dozens of keys one by one; comparing the bytes is cheap where decoding and
// splitting them again is not, and a file changed in any byte is parsed anew.
struct LastParsed
{
    QMutex lock;
    QString path;
    QByteArray bytes;
    // The parsed document, handed out as a copy on a cache hit.
    IniFile file;
};

LastParsed &lastParsed()
{
    static LastParsed last;
    return last;
}

} // namespace

IniFile IniFile::load(const QString &path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return IniFile();
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return IniFile();
    LastParsed &last = lastParsed();
    {
        const QMutexLocker locker(&last.lock);
        // The lock is released while parsing, so two threads may parse at once; whichever stores
        // last stays cached.
        if (last.path == path && last.bytes == bytes)
            return last.file;
    }
    const IniFile file = parse(decodeText(bytes));
    const QMutexLocker locker(&last.lock);
    last.path = path;
    last.bytes = bytes;
    last.file = file;
    return file;
}

IniFile IniFile::parse(const QString &text)
{
    IniFile file;
    if (text.isEmpty())
        return file;
    // One "\r\n" anywhere makes every line be written back with "\r\n"; a lone "\r" stays inside
    // its line.
    if (text.contains(QStringLiteral("\r\n")))
        file.m_newline = QStringLiteral("\r\n");
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    file.m_lines = body.split(u'\n');
    // "a\r\nb\r\n" splits into "a", "b" and an empty last item, which is dropped; text() adds a
    // newline after every line, so the final newline comes back on save.
    if (!file.m_lines.isEmpty() && file.m_lines.back().isEmpty())
        file.m_lines.removeLast(); // the final newline
    return file;
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QStringView> name = sectionName(m_lines.at(i));
        // The first matching header wins, and later sections of the same name are never searched.
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    // For the last section this stops at m_lines.size().
    while (i < m_lines.size() && !sectionName(m_lines.at(i)))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const std::optional<QStringView> k = keyOf(m_lines.at(i));
        if (k && sameName(*k, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    return valueOf(m_lines.at(line));
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + u'=' + value;
    qsizetype header = findSection(section);
    if (header < 0) {
        // A blank line separates the new section unless the document is empty or already ends in a
        // blank line.
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
        return;
    }
    const qsizetype line = findKey(header, key);
    if (line >= 0) {
        // The whole line is rewritten as key=value with the caller's spelling of the key, so
        // blanks around '=' and the old case are not kept.
        m_lines[line] = entry;
        return;
    }
    // After the section's last non-blank line, so blank separators stay put.
    qsizetype insertAt = sectionEnd(header);
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, entry);
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    const qsizetype header = findSection(section);
    if (header < 0)
        return result;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (const std::optional<QStringView> k = keyOf(m_lines.at(i)))
            result.append(k->toString());
    }
    return result;
}

QString IniFile::text() const
{
    QString out;
    for (const QString &line : m_lines) {
        out += line;
        out += m_newline;
    }
    return out;
}

Status IniFile::save(const QString &path) const
{
    return files::writeTextAtomically(path, text());
}

namespace ini {

namespace {
Status write(const QString &path, const QString &section, const QString &key, const QString &text)
{
    // A line break would split the entry and corrupt the lines after it.
    if (text.contains(u'\n') || text.contains(u'\r') || key.contains(u'=') || section.contains(u']'))
        return Status::failure(QStringLiteral("value does not fit on one line"));
    // A missing file loads as empty, so the saved file then holds only this section and entry.
    IniFile file = IniFile::load(path);
    file.setValue(section, key, text);
    return file.save(path);
}
} // namespace

int writeText(const QString &path, const QString &section, const QString &key, const QString &text)
{
    // 0 when the write succeeds, 1 when it is refused or fails.
    return write(path, section, key, text) ? 0 : 1;
}

int writeNumber(const QString &path, const QString &section, const QString &key, int number)
{
    return write(path, section, key, QString::number(number)) ? 0 : 1;
}

int readText(const QString &path, const QString &section, const QString &key, QString &text)
{
    const std::optional<QString> v = IniFile::load(path).value(section, key);
    if (!v)
        return 0;
    text = *v;
    return 1;
}

int readNumber(const QString &path, const QString &section, const QString &key, int &number)
{
    const std::optional<QString> v = IniFile::load(path).value(section, key);
    if (!v)
        return 0;
    bool ok = false;
    // toInt accepts only a whole decimal number in int range, so "12abc" or "3.5" leaves number
    // unchanged and gives 0.
    const int n = v->toInt(&ok);
    if (!ok)
        return 0;
    number = n;
    return 1;
}

} // namespace ini
} // namespace hrb
