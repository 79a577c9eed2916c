/*
 * Helpers for the print tests: they create a PETS genre and add records through the genre and DAO
 * record sets, read and write one column by SQL, and make margin-free A4 PDF printers. Printed
 * PDFs are checked by running the pdfinfo, pdftotext and pdftoppm commands as child processes and
 * reading what they write to standard output.
 */
#include "print/tests/PrintTestSupport.h"

#include "db/HrbDaoRecordSet.h"
#include "genre/framework/tables/GenreRecordSet.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>

namespace hrb::print::test {

namespace {

// Each row gives name, type, size and flags; the row with a null name ends the table, and ID is
// filled in automatically, so addPet's values start at Name.
const st_HrbGenreField kFields[] = {
    {"ID", HRB_LONG, 4, HRB_AUTOINCREMENT},
    {"Name", HRB_TEXT, 50, 0},
    {"DayDivision", HRB_BOOLEAN, 1, 0},
    {"Birthday", HRB_DATE, 8, 0},
    {"SettingNotify", HRB_BOOLEAN, 1, 0},
    {"NotifyInterval", HRB_INTEGER, 2, 0},
    {"Price", HRB_CURRENCY, 8, 0},
    {"Memo", HRB_MEMO, 0, 0},
    {nullptr, 0, 0, 0},
};

// Caption, default position, alignment, memo, division, interval, notify, value.
QStringList row(const char16_t *caption, int position, int coordinate, int memo, int division, int interval,
    int notify, int original)
{
    // The position is written twice, followed by the memo flag, the alignment, an empty text, two
    // zeros, division, interval, notify and value: 13 texts in all.
    const QString p = QString::number(position);
    return {QString::fromUtf16(caption), QStringLiteral("1"), p, p, QString::number(memo),
        QString::number(coordinate), QString(), QStringLiteral("0"), QStringLiteral("0"),
        QString::number(division), QString::number(interval), QString::number(notify),
        QString::number(original)};
}

const HrbGenreTableSpec &spec()
{
    // Built once on first use and shared by every call.
    static const HrbGenreTableSpec s {"PETS", kFields, QStringList(7, QStringLiteral("1")),
        {row(u"No", 1, 2, 0, 0, 0, 0, 1), row(u"名前", 2, 1, 0, 0, 0, 0, 2),
            row(u"誕生日", 3, 1, 0, 3, 0, 0, 4), row(u"通知", 4, 1, 0, 0, 6, 4, 5),
            row(u"価格", 5, 6, 0, 0, 0, 0, 7), row(u"備考", 6, 1, 1, 0, 0, 0, 8)}};
    return s;
}

} // namespace

// The catalog lists pets in PETS_SORT.DataID order, joining PETS_SORT.SortIndex to PETS.ID.
const char *const kPetsCatalogSql
    = "SELECT PETS.* FROM PETS_SORT INNER JOIN PETS ON PETS_SORT.SortIndex = PETS.ID "
      "ORDER BY PETS_SORT.DataID";

bool createPetsGenre(const QString &dataFile, const QByteArray &password)
{
    // Copied into non-const arrays because CreateGenreTable is given writable char pointers.
    QByteArray file = QFile::encodeName(dataFile);
    QByteArray key = password;
    CHrbGenreRecordSet rs(spec(), file.constData(), key.constData());
    return rs.CreateGenreTable(file.data(), key.data()) == 1;
}

// Adds the record, reads column 0 of every row and takes the last value as the new ID, then adds a
// PETS_SORT row holding it.
bool addPet(const QString &dataFile, const QByteArray &password, const QStringList &values)
{
    const QByteArray file = QFile::encodeName(dataFile);
    CHrbDaoRecordSet rs;
    if (rs.OpenDB(file.constData(), password.constData()) != 1
        || rs.OpenRS(QStringLiteral("SELECT * FROM PETS")) != 1)
        return false;
    QStringList texts = values;
    bool ok = rs.AddRecValue(&texts, 0) == 1;
    long count = 0;
    // Each later step runs only while every earlier one succeeded, but the record set and database
    // are closed in every case.
    ok = ok && rs.GetRecCount(&count) == 1;
    QStringList ids;
    ok = ok && rs.GetRecValue(0, &ids, 0) == 1;
    rs.CloseRS();
    ok = ok && rs.OpenRS(QStringLiteral("SELECT * FROM PETS_SORT")) == 1;
    QStringList sort {ids.last()};
    ok = ok && rs.AddRecValue(&sort, 0) == 1;
    rs.CloseRS();
    rs.CloseDB();
    return ok;
}

// Returns an empty list when the database or query fails to open.
QStringList column(const QString &dataFile, const QByteArray &password, const QString &sql, int k)
{
    const QByteArray file = QFile::encodeName(dataFile);
    CHrbDaoRecordSet rs;
    QStringList values;
    if (rs.OpenDB(file.constData(), password.constData()) == 1 && rs.OpenRS(sql) == 1)
        rs.GetRecValue(k, &values, 0);
    rs.CloseRS();
    rs.CloseDB();
    return values;
}

// values is taken by copy because UpdateRecValue is given a non-const pointer.
bool writeColumn(
    const QString &dataFile, const QByteArray &password, const QString &sql, int k, QStringList values)
{
    const QByteArray file = QFile::encodeName(dataFile);
    CHrbDaoRecordSet rs;
    bool ok = rs.OpenDB(file.constData(), password.constData()) == 1 && rs.OpenRS(sql) == 1
        && rs.UpdateRecValue(k, &values) == 1;
    rs.CloseRS();
    rs.CloseDB();
    return ok;
}

// High resolution, A4, zero margins; the caller owns the printer.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path, QPageLayout::Orientation orientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
    return printer;
}

namespace {

// Waits up to 60 seconds; a timeout or a program that cannot start gives an empty text, and only
// standard output is kept.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Reads the number after "Pages:" in pdfinfo's output; -1 when no such line is found, for example
// when the command failed.
int pdfPageCount(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The same page as first and last, with "-" sending the text to standard output.
QString pdfText(const QString &path, int page)
{
    return run(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path,
            QStringLiteral("-")});
}

// Removes any old copy first, because QFile::copy does not overwrite an existing file; pdftoppm
// with -singlefile writes prefix.png at 80 dpi.
QString savePage(const QString &pdf, int page, const QString &name)
{
    const QString folder = hrb::test::buildPath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    QFile::remove(folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    QFile::copy(pdf, folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    const QString prefix = folder + QLatin1Char('/') + name;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
            prefix});
    const QString png = prefix + QStringLiteral(".png");
    return QFile::exists(png) ? png : QString();
}

} // namespace hrb::print::test
