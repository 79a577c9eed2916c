/*
 * Reads and writes a genre's company list file. path() builds and guards the file name, read()
 * falls back to the built-in names when the file is missing or unreadable, parse() turns the text
 * into names and write() numbers and replaces the file.
 */
#include "lookup/comdlg/CompanyListFile.h"

#include "platform/files/FileOps.h"
#include "platform/text/TextCodec.h"

#include <QDir>
#include <QFileInfo>

namespace hrb::comdlg {

std::optional<QString> CompanyListFile::path(const QString &programFolder, const QString &genre)
{
    // The name becomes part of a file name; a separator would let it reach
    // another folder.
    if (genre.contains(QLatin1Char('/')) || genre.contains(QLatin1Char('\\')) || genre.contains(QChar(0)))
        return std::nullopt;
    // An empty genre gives data/Company.dat, the shared list.
    return QDir(programFolder).filePath(QStringLiteral("data/Company%1.dat").arg(genre));
}

QStringList CompanyListFile::builtInList()
{
    return { QStringLiteral("VISA"), QStringLiteral("JACCS"), QStringLiteral("MASTER"), QStringLiteral("DC"),
        QStringLiteral("JCB") };
}

QStringList CompanyListFile::parse(QStringView text)
{
    QStringList names;
    // Splitting on LF and chopping a trailing CR accepts both LF and CR LF line ends.
    for (QStringView line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        // Lines without a comma, including the empty piece after a final line break, are skipped.
        if (comma < 0)
            continue;
        // Everything after the first comma is the name, so "2,A,B" gives "A,B"; the number before
        // it is discarded.
        names.append(line.mid(comma + 1).toString());
    }
    return names;
}

CompanyListFile::List CompanyListFile::read(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return { builtInList(), false };
    const std::optional<QString> text = readTextFile(path);
    if (!text)
        return { builtInList(), false };
    return { parse(*text), true };
}

Status CompanyListFile::write(const QString &path, const QStringList &names)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("cannot create %1").arg(folder));
    QString text;
    // The row number is written from the list position: names {X, Y} give "1,X\r\n2,Y\r\n".
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("%1,%2\r\n").arg(i + 1).arg(names.at(i));
    return files::writeTextAtomically(path, text);
}

} // namespace hrb::comdlg
