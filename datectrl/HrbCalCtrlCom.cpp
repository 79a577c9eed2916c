#include "datectrl/HrbCalCtrlCom.h"

#include "platform/core/ProgramFolder.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/InputMode.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace {
Q_LOGGING_CATEGORY(lcEra, "hrb.datectrl", QtWarningMsg)
} // namespace

namespace {

// An era file is a handful of lines; anything much larger is not one.
constexpr qint64 kMaxEraFileBytes = 64 * 1024;

// The start field may give the era's first day after its year, as
// "2019/05/01"; a reader that takes the year alone still reads the year.
QDate firstDayOf(const QString &startField)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([0-9]{3,4})/([0-9]{1,2})/([0-9]{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(startField);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString startField(const CHrbEra &row)
{
    const QDate first = row.GetFirstDay();
    if (!first.isValid())
        return QString::number(row.GetStartYear());
    return QString::number(first.year()) + QString::asprintf("/%02d/%02d", first.month(), first.day());
}

// One row per line "start,end,name,flag". Lines may end in CR LF or LF, and
// the last one may have no line end at all; a line without the three commas
// is no row.
EraTable parseEraText(const QString &text)
{
    EraTable table;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int c1 = line.indexOf(u',');
        const int c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
        const int c3 = c2 < 0 ? -1 : line.indexOf(u',', c2 + 1);
        if (c3 < 0)
            continue;
        CHrbEra row;
        const QString start = line.left(c1);
        row.SetEraInfo(hrb::atoiText(line.mid(c3 + 1)), line.mid(c2 + 1, c3 - c2 - 1), hrb::atoiText(start),
            hrb::atoiText(line.mid(c1 + 1, c2 - c1 - 1)));
        row.SetFirstDay(firstDayOf(start));
        table.append(row);
    }
    return table;
}

bool hasUsableRow(const EraTable &table)
{
    for (const CHrbEra &row : table) {
        if (!row.GetEraname().isEmpty())
            return true;
    }
    return false;
}

} // namespace

EraTable CHrbCalCtrlCom::builtInTable()
{
    struct Row
    {
        const char16_t *name;
        QDate first;
        int end;
        int flag;
    };
    // Each era ends in the year the next one begins: the first row that
    // holds a day wins, and the newer era comes first.
    static const Row rows[] = {
        {u"西暦", QDate(), 0, 1},
        {u"令和", QDate(2019, 5, 1), 0, 0},
        {u"平成", QDate(1989, 1, 8), 2019, 0},
        {u"昭和", QDate(1926, 12, 25), 1989, 0},
        {u"大正", QDate(1912, 7, 30), 1926, 0},
        {u"明治", QDate(1868, 1, 25), 1912, 0},
    };
    EraTable table;
    for (const Row &r : rows) {
        CHrbEra row;
        row.SetEraInfo(r.flag, QString::fromUtf16(r.name), r.first.isValid() ? r.first.year() : 0, r.end);
        row.SetFirstDay(r.first);
        table.append(row);
    }
    return table;
}

int CHrbCalCtrlCom::ReadEraInfo(EraTable &table)
{
    const QString path = eraFilePath();
    // Opened only as a regular file: a pipe under its name would hold the
    // start for ever.
    const hrb::files::SmallFile file = hrb::files::readSmallFile(path, kMaxEraFileBytes);
    if (file.state == hrb::files::SmallFile::Read) {
        const EraTable rows = parseEraText(hrb::decodeText(file.bytes));
        // A file that names no era at all would leave every era date
        // blank: it counts as unreadable.
        if (hasUsableRow(rows)) {
            table.append(rows);
            return 1;
        }
    }
    qCInfo(lcEra) << "era file missing or unreadable, using the built-in table:" << path;
    const EraTable builtIn = builtInTable();
    table.append(builtIn);
    // Something that is not a file is not the program's to replace.
    if (file.state == hrb::files::SmallFile::NotAFile)
        return 0;
    // The user's own file may hold eras of their own: it is kept under a new
    // name before the built-in table takes its place, and the user is told.
    if (file.state != hrb::files::SmallFile::Missing
        && (file.state != hrb::files::SmallFile::Read || !file.bytes.isEmpty())) {
        const std::optional<QString> aside = setAside(path);
        if (!aside)
            return 0;
        hrb::messageBox(nullptr,
            QStringLiteral("年号ファイル\n\"%1\"\nを読み込めなかったため、\n\"%2\"\nという名前で残し、"
                           "標準の年号で新しいファイルを作成しました。")
                .arg(path, *aside),
            hrb::MsgButtons::Ok, hrb::MsgIcon::Warning);
    }
    WriteFile(builtIn);
    return 0;
}

std::optional<QString> CHrbCalCtrlCom::setAside(const QString &path)
{
    const QString stamp = hrb::Clock::now().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    QString target = path + u'.' + stamp;
    for (int n = 2; hrb::files::exists(target); ++n)
        target = path + u'.' + stamp + u'-' + QString::number(n);
    if (const hrb::Status s = hrb::files::renameNoReplace(path, target); !s) {
        // Without a place for it the file stays, and so does the user's table.
        qCWarning(lcEra) << "era file not set aside, left as it is:" << s.error();
        return std::nullopt;
    }
    return target;
}

int CHrbCalCtrlCom::WriteFile(const EraTable &table)
{
    QString text;
    for (const CHrbEra &row : table) {
        text += startField(row) + u',' + QString::number(row.GetEndYear()) + u',' + row.GetEraname() + u','
            + QString::number(row.GetDiv()) + QStringLiteral("\r\n");
    }
    const hrb::Status status = hrb::files::writeTextAtomically(eraFilePath(), text);
    if (!status) {
        qCInfo(lcEra) << "era file not written:" << status.error();
        return 0;
    }
    return 1;
}

void CHrbCalCtrlCom::ImeOff(QWidget *window)
{
    hrb::setInputMode(window, hrb::InputMode::None);
}

bool CHrbCalCtrlCom::ChkInputDay(int day)
{
    return day >= 1 && day <= 31;
}

int CHrbCalCtrlCom::GetStrToMonth(const QString &text)
{
    for (int month = 1; month <= 12; ++month) {
        if (text == QString::number(month) + u'月')
            return month;
    }
    return 0;
}

QString CHrbCalCtrlCom::eraFilePath()
{
    return hrb::programPath(QStringLiteral("data/era.dat"));
}
