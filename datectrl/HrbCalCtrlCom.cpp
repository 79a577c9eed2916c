#include "datectrl/HrbCalCtrlCom.h"

#include "platform/core/ProgramFolder.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/InputMode.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEra, "hrb.datectrl", QtWarningMsg)

namespace {

// An era file is a handful of lines; anything much larger is not one.
constexpr qint64 kMaxEraFileBytes = 64 * 1024;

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
        row.SetEraInfo(hrb::atoiText(line.mid(c3 + 1)), line.mid(c2 + 1, c3 - c2 - 1),
            hrb::atoiText(line.left(c1)), hrb::atoiText(line.mid(c1 + 1, c2 - c1 - 1)));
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
        int start;
        int end;
        int flag;
    };
    // 令和 closes 平成 at 2018: the era is decided by the western year alone.
    static const Row rows[] = {
        {u"西暦", 0, 0, 1},
        {u"令和", 2019, 0, 0},
        {u"平成", 1989, 2018, 0},
        {u"昭和", 1926, 1988, 0},
        {u"大正", 1912, 1925, 0},
        {u"明治", 1868, 1911, 0},
    };
    EraTable table;
    for (const Row &r : rows) {
        CHrbEra row;
        row.SetEraInfo(r.flag, QString::fromUtf16(r.name), r.start, r.end);
        table.append(row);
    }
    return table;
}

int CHrbCalCtrlCom::ReadEraInfo(EraTable &table)
{
    const QString path = eraFilePath();
    QFile file(path);
    if (file.exists() && file.size() <= kMaxEraFileBytes && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kMaxEraFileBytes + 1);
        const bool complete = file.error() == QFileDevice::NoError && bytes.size() == file.size();
        file.close();
        if (complete) {
            const EraTable rows = parseEraText(hrb::decodeText(bytes));
            // A file that names no era at all would leave every era date
            // blank: it counts as unreadable.
            if (hasUsableRow(rows)) {
                table.append(rows);
                return 1;
            }
        }
    }
    qCInfo(lcEra) << "era file missing or unreadable, using the built-in table:" << path;
    const EraTable builtIn = builtInTable();
    table.append(builtIn);
    // The user's own file may hold eras of their own: it is kept under a new
    // name before the built-in table takes its place, and the user is told.
    if (file.exists() && file.size() > 0) {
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
        text += QString::number(row.GetStartYear()) + u',' + QString::number(row.GetEndYear()) + u','
            + row.GetEraname() + u',' + QString::number(row.GetDiv()) + QStringLiteral("\r\n");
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
