#include "genre/framework/engine/GenreEngine.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "db/DamageNotice.h"
#include "db/HrbDaoRecordSet.h"
#include "db/SharedReads.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/GenreCard.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ModuleListWnd.h"
#include "host/CalendarDataInfo.h"
#include "platform/dao/Dynaset.h"
#include "platform/dao/Result.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/ClipboardFormat.h"
#include "platform/winmsg/Messages.h"

#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <algorithm>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcGenreEngine, "hrb.genre.engine")

// Closes the record set's open query on every path out of a command.
class QueryGuard
{
public:
    explicit QueryGuard(CHrbDaoRecordSet &set)
        : m_set(set)
    { }
    ~QueryGuard() { m_set.CloseRS(); }
    QueryGuard(const QueryGuard &) = delete;
    QueryGuard &operator=(const QueryGuard &) = delete;

private:
    CHrbDaoRecordSet &m_set;
};

int countFields(const st_HrbGenreField *fields)
{
    int n = 0;
    for (const st_HrbGenreField *f = fields; f && f->name; ++f)
        ++n;
    return n;
}

// The data file's date text "YYYY/MM/DD" read without building a date and
// time, nor a date whose parts are worked out again from its day number (a
// list of 10,000 records reads as many).
std::optional<hrb::StoredDay> storedDay(const QString &text)
{
    const std::optional<hrb::StoredDay> day = hrb::readStoredDay(text);
    if (!day || !QDate::isValid(day->year, day->month, day->day))
        return std::nullopt;
    return day;
}

// A field of a record as read, or an empty text past its end; looked at
// where it lies rather than copied (a list looks at every field of every
// record).
const QString &fieldOf(const QStringList &record, int field)
{
    static const QString none;
    return field >= 0 && field < record.size() ? record[field] : none;
}

// The list's row numbers, each made once while the genre is loaded and
// shared by every fill of its list: a list of many records is filled again
// at each switch to its genre. Lists are filled on the user-interface
// thread only. (Not thread_local: that would keep the plug-in from ever
// being unloaded.)
QString rowNumberText(int r)
{
    static std::vector<QString> texts;
    if (r < 0)
        return QString::number(r);
    while (texts.size() <= std::size_t(r))
        texts.push_back(QString::number(texts.size()));
    return texts[std::size_t(r)];
}

void sendToMainWindow(const char *message, hrb::LParam lParam = 0)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

const QString kReadFailed = QStringLiteral("指定されたレコードの読み込みに失敗しました。");
const QString kInsertFailed = QStringLiteral("新規登録に失敗しました。");
const QString kSortInsertFailed = QStringLiteral(
    "ソートテーブル新規登録に失敗しました。今後の各操作が正常に行われない可能性があります。");
const QString kUpdateFailed = QStringLiteral("更新登録に失敗しました。");
const QString kSortDeleteFailed
    = QStringLiteral("ソートテーブル削除に失敗しました。今後の各操作が正常に行われない可能性があります。");
const QString kDeleteFailed = QStringLiteral("削除に失敗しました。");
const QString kSortFailed = QStringLiteral("ソート準備に失敗しました。");
const QString kNothingCopied = QStringLiteral("ｺﾋﾟｰされた情報はありません。");

// The Part's message, and on a second line why the file could not be
// written when it was not the file's fault; nothing was written.
QString withCause(const QString &text, int code)
{
    switch (code) {
    case hrb::dao::DiskFull:
        return text + QStringLiteral("\nディスクの空き容量が不足しているため、書き込めませんでした。");
    case hrb::dao::CannotWrite:
        return text + QStringLiteral("\nデータフォルダに書き込めないため、書き込めませんでした。");
    case hrb::dao::FileMoved:
        return text
            + QStringLiteral(
                "\nデータファイルが起動後に移動されたか置き換えられたため、書き込めませんでした。");
    case hrb::dao::Busy:
        return text
            + QStringLiteral("\n他のプログラムがデータファイルを使用しているため、書き込めませんでした。\n"
                             "そのプログラムを終了してから、もう一度やり直してください。");
    default:
        return text;
    }
}

} // namespace

namespace {

// The genre's description with the main table's fields that the calendar selects by
// period, for their indexes (only the queries over every record: the others
// select the same fields).
HrbGenreSpec withCalendarDateFields(HrbGenreSpec spec)
{
    const QStringList everyRecord = spec.calendarQueries.mid(0, spec.calendarQueries.size() / 3);
    const QStringList named
        = CHrbGenreModuleDates::PeriodFields(everyRecord, QString::fromLatin1(spec.tables.mainTable));
    for (const st_HrbGenreField *f = spec.tables.fields; f && f->name; ++f) {
        const QString name = QString::fromLatin1(f->name).trimmed();
        if (named.contains(name, Qt::CaseInsensitive))
            spec.tables.calendarDateFields << name;
    }
    return spec;
}

} // namespace

CHrbGenreEngine::CHrbGenreEngine(const HrbGenreSpec &spec)
    : m_spec(withCalendarDateFields(spec))
    , m_recordSet(m_spec.tables, nullptr, nullptr)
    , m_fieldCount(countFields(spec.tables.fields) - 1)
{
    m_version = 100;
    m_pszName = spec.name;
    m_pszID = spec.id;
    m_pszDescription = spec.description;
    m_nIcon = spec.icon;
    m_nSmallIcon = spec.smallIcon;
    const QByteArray table(spec.tables.mainTable);
    m_catalogSql = spec.catalogSql ? QByteArray(spec.catalogSql) : "SELECT * FROM " + table;
    m_printControlSql = spec.chronologyPrintControlSql
        ? QByteArray(spec.chronologyPrintControlSql)
        : "SELECT filedNameOfChronology, linkNoOfChronology, IsPrintFiledOfChronology FROM " + table
            + "_PRINT_CTRL";
    m_pszCatalogSQL = m_catalogSql.constData();
    m_pszChronologySQL = spec.chronologySql;
    m_pszChronologyPrintControlSQL = m_printControlSql.constData();
    m_pRecordSet = &m_recordSet;
    m_pCtrlWalk = spec.ctrlWalk;
}

CHrbGenreEngine::~CHrbGenreEngine()
{
    m_pRecordSet = nullptr;
}

CHrbListGrid *CHrbGenreEngine::ListGrid() const
{
    return m_listWnd ? m_listWnd->GetGrid() : nullptr;
}

QString CHrbGenreEngine::Table() const
{
    return QString::fromLatin1(m_spec.tables.mainTable);
}

// Records in the order of their sort rows; a sort row without its record
// (or a record without a sort row) is not a record of the list.
QString CHrbGenreEngine::RecordQuery() const
{
    const QString t = Table();
    return QStringLiteral(
        "SELECT %1.* FROM %1_SORT INNER JOIN %1 ON %1_SORT.SortIndex = %1.ID ORDER BY %1_SORT.DataID")
        .arg(t);
}

bool CHrbGenreEngine::OpenDatabase()
{
    if (!DataFile())
        return false;
    return m_recordSet.OpenDB(DataFile(), Password() ? Password() : "") == 1;
}

std::optional<CHrbGenreEngine::Record> CHrbGenreEngine::RecordAt(int index)
{
    if (index < 0)
        return std::nullopt;
    const QString t = Table();
    QueryGuard guard(m_recordSet);
    const QString sql
        = QStringLiteral("SELECT %1_SORT.DataID, %1.ID FROM %1_SORT INNER JOIN %1 ON %1_SORT.SortIndex = "
                         "%1.ID ORDER BY %1_SORT.DataID LIMIT 1 OFFSET %2")
              .arg(t)
              .arg(index);
    QStringList row;
    long count = 0;
    if (!m_recordSet.OpenRS(sql) || !m_recordSet.GetRecCount(&count) || count < 1
        || !m_recordSet.GetRecValue(0L, &row, 0) || row.size() < 2)
        return std::nullopt;
    return Record {HrbAtoi(row[0]), HrbAtoi(row[1])};
}

void CHrbGenreEngine::ShowMessage(const QString &text, bool information) const
{
    if (m_spec.bracketMessages) {
        sendToMainWindow("HRB2_CALWND_ENABLE", 0);
        hrb::messageBox(
            m_card, text, hrb::MsgButtons::Ok, information ? hrb::MsgIcon::Information : hrb::MsgIcon::Error);
        sendToMainWindow("HRB2_CALWND_ENABLE", 1);
        return;
    }
    hrb::messageBox(
        m_card, text, hrb::MsgButtons::Ok, information ? hrb::MsgIcon::Information : hrb::MsgIcon::Error);
}

QStringList CHrbGenreEngine::CardTexts() const
{
    QStringList texts;
    if (!m_card)
        return texts;
    for (int field = 1; field <= m_fieldCount; ++field)
        texts.append(m_card->GetCardFieldText(field));
    // Saving a card for another reason must not write a date the record
    // never held: it stays empty until the user changes that date's own
    // control, and then whatever the control shows is written, today
    // included. Where the card cannot tell which control holds the date, a
    // stand-in still shown unchanged stays empty.
    for (auto it = m_nullDates.cbegin(); it != m_nullDates.cend(); ++it) {
        QString &text = texts[it.key() - 1];
        const std::optional<bool> touched = m_card->DateTouched(it.key());
        if (touched ? !*touched : (!m_card->DatesTouched() || text == it.value()))
            text.clear();
    }
    return texts;
}

void CHrbGenreEngine::RememberNullDates(const QStringList &texts)
{
    m_nullDates.clear();
    if (!m_card)
        return;
    m_card->ClearDatesTouched();
    const st_HrbGenreField *fields = m_spec.tables.fields;
    for (int field = 1; field <= m_fieldCount && field <= texts.size(); ++field) {
        if (!fields || fields[field].type != HRB_DATE)
            continue;
        QString text = texts[field - 1];
        if (!HrbParseDateText(text).isValid())
            m_nullDates.insert(field, m_card->GetCardFieldText(field));
    }
}

int CHrbGenreEngine::Startup(QWidget *parent, QWidget **listWindow, QWidget **cardWindow)
{
    try {
        return MakeWindows(parent, listWindow, cardWindow);
    } catch (const std::bad_alloc &) {
        // Windows made half-way go; the host then shows no genre.
        delete m_card;
        delete m_listWnd;
        if (listWindow)
            *listWindow = nullptr;
        if (cardWindow)
            *cardWindow = nullptr;
        ShowMessage(hrb::db::dataReadOutOfMemory());
        return HRBGM_FAILED;
    }
}

int CHrbGenreEngine::MakeWindows(QWidget *parent, QWidget **listWindow, QWidget **cardWindow)
{
    delete m_card;
    delete m_listWnd;
    if (listWindow)
        *listWindow = nullptr;
    if (cardWindow)
        *cardWindow = nullptr;
    if (!m_spec.makeCard)
        return HRBGM_FAILED;
    m_card = m_spec.makeCard();
    m_card->setParent(parent);
    m_listWnd = new CHrbModuleListWnd(this, m_spec.listGridId, parent);
    if (listWindow)
        *listWindow = m_listWnd;
    if (cardWindow)
        *cardWindow = m_card;
    if (IniFile())
        m_card->SetIniFile(QString::fromLocal8Bit(IniFile()));
    FillPersonCombos();
    m_card->ClearCard();
    m_clipFormat = QString::fromLatin1(m_spec.id);
    return HRBGM_OK;
}

void CHrbGenreEngine::FillPersonCombos()
{
    const QList<QComboBox *> combos = m_card->PersonCombos();
    for (QComboBox *combo : combos)
        combo->clear();
    if (combos.isEmpty() || !OpenDatabase())
        return;
    // A data file without family members (or without the table) leaves the
    // combos empty.
    QueryGuard guard(m_recordSet);
    QStringList names;
    if (!m_recordSet.OpenRS(QStringLiteral("SELECT NAME FROM FAMILY ORDER BY ID"))
        || !m_recordSet.GetRecValue(0, &names, 0))
        return;
    for (QComboBox *combo : combos) {
        combo->addItems(names);
        combo->setCurrentIndex(-1);
    }
}

int CHrbGenreEngine::Shutdown()
{
    m_changed.reset();
    if (CHrbListGrid *grid = ListGrid())
        grid->RemoveAll();
    delete m_listWnd;
    delete m_card;
    m_recordSet.CloseDB();
    return HRBGM_OK;
}

// Texts a list derives from its records, kept while it is filled: the
// records of a household share their days and their numbers, and each
// shared text is made once instead of once a row. Standard maps, not Qt's:
// Qt's hash inserts in a function declared noexcept that allocates, so memory
// that runs out while a list is filled would end the program instead of the
// read.
struct CHrbGenreEngine::ListTextMemo
{
    std::unordered_map<qint64, QString> eraDates; // display choice and day
    std::unordered_map<QString, QString> fixed; // a number's text as stored
};

QString CHrbGenreEngine::ListText(const HrbListColumn &column, const QStringList &row) const
{
    const QString &text = fieldOf(row, column.field);
    switch (column.kind) {
    case HrbListKind::Text:
        return text;
    case HrbListKind::EraDate: {
        const QString &dateText = fieldOf(row, column.field2);
        if (const std::optional<hrb::StoredDay> day = storedDay(dateText)) {
            const int choice = HrbAtoi(text);
            if (!m_listMemo)
                return m_dateText->FromEra(choice, day->year, day->month, day->day);
            const qint64 key
                = (qint64(choice) << 32) | quint32((day->year * 16 + day->month) * 32 + day->day);
            auto known = m_listMemo->eraDates.find(key);
            if (known == m_listMemo->eraDates.end())
                known = m_listMemo->eraDates
                            .emplace(key, m_dateText->FromEra(choice, day->year, day->month, day->day))
                            .first;
            return known->second;
        }
        QString other = dateText;
        const hrb::DateTime date = HrbParseDateText(other);
        // A date the record does not hold (or that cannot be read) is no
        // date: an empty cell, not today.
        if (!date.isValid())
            return QString();
        return m_dateText->FromEra(HrbAtoi(text), date.year(), date.month(), date.day());
    }
    case HrbListKind::Notify:
        return CHrbCalCtrlUtil::FromSettingNotify(HrbAtoi(text) != 0);
    case HrbListKind::Fixed1OrEmpty: {
        if (text.isEmpty())
            return QString();
        if (!m_listMemo)
            return HrbFormatFixed(HrbAtof(text), 1);
        auto known = m_listMemo->fixed.find(text);
        if (known == m_listMemo->fixed.end())
            known = m_listMemo->fixed.emplace(text, HrbFormatFixed(HrbAtof(text), 1)).first;
        return known->second;
    }
    case HrbListKind::Formatted:
        return column.format ? column.format(text) : text;
    case HrbListKind::NotifyInterval: {
        QString baseText = row.value(column.field3);
        hrb::DateTime base = HrbParseDateText(baseText);
        DefaultToToday(base);
        return CHrbCalCtrlUtil::FromSettingNotifyAndInterval(
            HrbAtoi(text) != 0, HrbAtoi(row.value(column.field2)), base);
    }
    }
    return text;
}

void CHrbGenreEngine::FillRow(CHrbListGrid *grid, int r, const QStringList &record)
{
    for (int c = 1; c < grid->cols() && c - 1 < m_spec.listColumns.size(); ++c)
        grid->setTextMatrix(r, c, ListText(m_spec.listColumns[c - 1], record));
    FillListRow(grid, r, record);
}

bool CHrbGenreEngine::ReloadChangedRow(CHrbListGrid *grid, int *count)
{
    const std::optional<Changed> changed = std::exchange(m_changed, std::nullopt);
    if (!changed || !grid || grid->cols() < 2 || grid->rows() != changed->count + 1 || !OpenDatabase())
        return false;
    int r = changed->index + 1;
    if (changed->index >= 0 && (r >= grid->rows() || grid->GetData(r) != changed->id))
        return false;
    const int expected = changed->count + (changed->erased ? -1 : changed->index < 0 ? 1 : 0);
    QStringList row;
    {
        // A record added or erased beside this list since it was filled
        // (the count tells) needs the whole list. Every record has its sort
        // row, so the small sort table counts them without reading the
        // records' pages; a sort row without its record only costs a fill.
        QueryGuard guard(m_recordSet);
        QStringList total;
        if (!m_recordSet.OpenRS(QStringLiteral("SELECT COUNT(*) FROM %1_SORT").arg(Table()))
            || !m_recordSet.GetRecValue(0L, &total, 0) || total.isEmpty() || HrbAtoi(total[0]) != expected)
            return false;
        long n = 0;
        if (!changed->erased
            && (!m_recordSet.OpenRS(
                    QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(Table()).arg(changed->id))
                || !m_recordSet.GetRecCount(&n) || n != 1 || !m_recordSet.GetRecValue(0L, &row, 0)))
            return false;
    }
    if (!m_dateText)
        m_dateText = std::make_unique<CHrbCalCtrlUtil>();
    grid->setRedraw(0);
    if (changed->erased) {
        // The rows below move up one and take their new numbers.
        grid->removeItem(r);
        for (int k = r; k < grid->rows(); ++k)
            grid->setTextMatrix(k, 0, rowNumberText(k));
    } else {
        if (changed->index < 0) {
            // A new record's sort row comes after every other: the list's last.
            r = grid->rows();
            grid->setRows(r + 1);
            grid->setTextMatrix(r, 0, rowNumberText(r));
            grid->SetData(r, changed->id);
        }
        FillRow(grid, r, row);
        FillListDetails(m_recordSet, grid, r);
    }
    // Only the changed row is measured again; the others keep their widths.
    grid->AutoSizeAll();
    grid->SelectRow(grid->rowSel());
    grid->setRedraw(1);
    if (count)
        *count = grid->rows() - 1;
    return true;
}

int CHrbGenreEngine::ReloadList(int *count)
{
    try {
        return FillList(count);
    } catch (const std::bad_alloc &) {
        // What the list holds so far goes, so that the program has its memory
        // back; the list shows its captions only and the genre stays usable.
        if (CHrbListGrid *grid = ListGrid()) {
            grid->setRows(std::min(grid->rows(), 1));
            grid->setRedraw(1);
        }
        ShowMessage(hrb::db::dataReadOutOfMemory());
        return HRBGM_FAILED;
    }
}

int CHrbGenreEngine::FillList(int *count)
{
    CHrbListGrid *grid = ListGrid();
    if (ReloadChangedRow(grid, count))
        return HRBGM_OK;
    if (grid)
        grid->RemoveAll();
    if (!OpenDatabase())
        return HRBGM_FAILED;
    if (!m_dateText)
        m_dateText = std::make_unique<CHrbCalCtrlUtil>();

    QStringList captions;
    {
        QueryGuard guard(m_recordSet);
        if (m_recordSet.OpenRS(
                QStringLiteral("SELECT JapaneseFieldName FROM %1_PRINT_CTRL ORDER BY ID").arg(Table())))
            m_recordSet.GetRecValue(0, &captions, 0);
    }
    if (grid) {
        grid->setRedraw(0);
        grid->InitializeGrid();
        grid->setFixedCols(0);
        grid->setCols(int(captions.size()));
        // The caption row exists (and is fixed) before its texts are written.
        grid->setRows(1);
        grid->setFixedRows(1);
        for (int c = 0; c < captions.size(); ++c) {
            grid->setTextMatrix(0, c, captions[c]);
            grid->setFixedAlignment(c, 3);
        }
    }

    long n = 0;
    bool read = false;
    {
        m_listMemo = std::make_unique<ListTextMemo>();
        const auto forget = qScopeGuard([this] { m_listMemo.reset(); });
        // Each record goes into the list as the one pass over the query
        // reads it, and nothing of it is kept but the list's texts. Nothing
        // is written meanwhile: a card's later edit opens a set of its own.
        QueryGuard guard(m_recordSet);
        if (grid) {
            // Rows for as many records as the small sort table counts; the
            // list then grows or shrinks to the records the query finds.
            QStringList sorted;
            long expected = 0;
            if (m_recordSet.OpenRS(QStringLiteral("SELECT COUNT(*) FROM %1_SORT").arg(Table()))
                && m_recordSet.GetRecValue(0L, &sorted, 0) && !sorted.isEmpty())
                expected = std::max(0, HrbAtoi(sorted[0]));
            m_recordSet.CloseRS();
            grid->setRows(int(1 + expected));
            grid->setFixedRows(1);
        }
        read = m_recordSet.ReadRows(RecordQuery(), 0, [&](const QStringList &row) {
            const int r = int(++n);
            if (!grid)
                return true;
            if (r >= grid->rows())
                grid->setRows(r + std::max(r / 2, 1024));
            grid->setTextMatrix(r, 0, rowNumberText(r));
            grid->SetData(r, HrbAtoi(fieldOf(row, 0)));
            FillRow(grid, r, row);
            return true;
        });
        if (!read && m_recordSet.OutOfMemory())
            throw std::bad_alloc();
        if (grid && grid->rows() != (read ? 1 + n : 1))
            grid->setRows(read ? int(1 + n) : 1);
    }
    if (read && grid)
        FillListDetails(m_recordSet, grid, 0);
    if (grid) {
        // The row-number column becomes the fixed column once it is filled:
        // each text written into a fixed column is a header change of its own.
        grid->setFixedCols(captions.isEmpty() ? 0 : 1);
        grid->AutoSizeAll();
        grid->SelectRow(grid->rowSel());
        if (grid->cols() > 0)
            grid->setColAlignment(0, m_spec.rowNumberAlignment);
        for (int c = 1; c < grid->cols() && c - 1 < m_spec.listColumns.size(); ++c) {
            grid->setColAlignment(c, m_spec.listColumns[c - 1].alignment);
            grid->setFixedAlignment(c, 3);
        }
        grid->setRedraw(1);
    }
    if (!read) {
        ReportListReadFailure();
        return HRBGM_FAILED;
    }
    if (count)
        *count = int(n);
    return HRBGM_OK;
}

// A list that does not read is no empty genre: the user is told, and a file
// the engine found damaged goes to the program, which decides what becomes
// of it.
void CHrbGenreEngine::ReportListReadFailure()
{
    qCWarning(lcGenreEngine).noquote()
        << "reading the list of" << Table() << "failed:" << QString::fromUtf8(m_recordSet.GetErrorMsg());
    const int code = m_recordSet.LastReadCode();
    QString text = QStringLiteral("データ取得に失敗しました。");
    switch (code) {
    case hrb::dao::Damaged:
        text += QStringLiteral("\nデータファイルの一部が壊れているため、読み込めませんでした。");
        break;
    case hrb::dao::IoError:
        text += QStringLiteral("\nディスクの読み込みエラーが起きたため、読み込めませんでした。");
        break;
    case hrb::dao::Busy:
        text += QStringLiteral("\n他のプログラムがデータファイルを使用しているため、読み込めませんでした。\n"
                               "そのプログラムを終了してから、もう一度ジャンルを選んでください。");
        break;
    default:
        break;
    }
    ShowMessage(text);
    if (code == hrb::dao::Damaged && DataFile())
        hrb::db::noteDamage(QString::fromLocal8Bit(DataFile()));
}

int CHrbGenreEngine::CommandNew()
{
    if (!m_card)
        return HRBGM_OK;
    m_card->ensureVisible(0, 0);
    m_card->ClearCard();
    m_nullDates.clear();
    return HRBGM_OK;
}

int CHrbGenreEngine::CommandWrite(int index)
{
    m_changed.reset();
    if (!m_card || !OpenDatabase())
        return HRBGM_FAILED;
    const std::optional<Record> record = RecordAt(index);
    // A shown record that cannot be found again is not written as a new one
    // (only an empty genre's card is new whatever its index).
    if (index >= 0 && !record && DataCount() > 0) {
        ShowMessage(kUpdateFailed);
        return HRBGM_FAILED;
    }
    // The save buttons never take the focus, so the edit being typed in was
    // never left.
    m_card->ApplyLeaveRule();
    QStringList texts = CardTexts();
    const QString t = Table();
    QString failure;

    int writtenId = record ? record->id : -1;
    const hrb::dao::Result done = m_recordSet.InTransaction([&] {
        QueryGuard guard(m_recordSet);
        if (record) {
            long count = 0;
            if (!m_recordSet.OpenRS(QStringLiteral("select * from %1 WHERE ID = %2").arg(t).arg(record->id))
                || !m_recordSet.GetRecCount(&count) || count != 1
                || !m_recordSet.UpdateRecValue(0L, &texts, 0)) {
                failure = kUpdateFailed;
                return false;
            }
            return WriteDetails(m_recordSet, record->id, &failure);
        }
        // A new record, and its sort row after the last one.
        long count = 0;
        QStringList added;
        if (!m_recordSet.OpenRS(QStringLiteral("select * from %1 WHERE ID = 0").arg(t))
            || !m_recordSet.AddRecValue(&texts, 0) || !m_recordSet.GetRecCount(&count) || count < 1
            || !m_recordSet.GetRecValue(count - 1, &added, 0) || added.isEmpty()) {
            failure = kInsertFailed;
            return false;
        }
        QStringList sortRow {added[0]};
        if (!m_recordSet.OpenRS(QStringLiteral("SELECT * FROM %1_SORT WHERE DataID = 0").arg(t))
            || !m_recordSet.AddRecValue(&sortRow, 0)) {
            failure = kSortInsertFailed;
            return false;
        }
        writtenId = HrbAtoi(added[0]);
        return WriteDetails(m_recordSet, writtenId, &failure);
    });
    if (!done) {
        // The box names no engine words; the log does.
        qCWarning(lcGenreEngine).noquote() << "saving a record of" << t << "failed:" << done.text();
        // The card keeps its texts, so the user can save again once there is room.
        ShowMessage(
            withCause(failure.isEmpty() ? (record ? kUpdateFailed : kInsertFailed) : failure, done.code()));
        return HRBGM_FAILED;
    }
    // A date written now is held by the record from here on.
    m_nullDates.removeIf([&texts](const auto &entry) { return !texts[entry.key() - 1].isEmpty(); });
    if (CHrbListGrid *grid = ListGrid(); grid && writtenId > 0)
        m_changed = Changed {writtenId, record ? index : -1, grid->rows() - 1, false};
    return HRBGM_OK;
}

int CHrbGenreEngine::CommandErase(int index)
{
    m_changed.reset();
    if (index < 0 || !OpenDatabase())
        return HRBGM_FAILED;
    const std::optional<Record> record = RecordAt(index);
    if (!record) {
        ShowMessage(kSortDeleteFailed);
        return HRBGM_FAILED;
    }
    const QString t = Table();
    QString failure;
    const hrb::dao::Result done = m_recordSet.InTransaction([&] {
        QueryGuard guard(m_recordSet);
        if (!m_recordSet.OpenRS(
                QStringLiteral("SELECT * FROM %1_SORT WHERE DataID = %2").arg(t).arg(record->dataId))
            || !m_recordSet.DeleteRecValue(0L)) {
            failure = kSortDeleteFailed;
            return false;
        }
        if (!m_recordSet.OpenRS(QStringLiteral("select * from %1 WHERE ID = %2").arg(t).arg(record->id))
            || !m_recordSet.DeleteRecValue(0L)) {
            failure = kDeleteFailed;
            return false;
        }
        return EraseDetails(m_recordSet, record->id, &failure);
    });
    if (!done) {
        qCWarning(lcGenreEngine).noquote() << "deleting a record of" << t << "failed:" << done.text();
        ShowMessage(withCause(failure.isEmpty() ? kDeleteFailed : failure, done.code()));
        return HRBGM_FAILED;
    }
    if (m_card)
        m_card->ClearCard();
    m_nullDates.clear();
    if (CHrbListGrid *grid = ListGrid())
        m_changed = Changed {record->id, index, grid->rows() - 1, true};
    return HRBGM_OK;
}

int CHrbGenreEngine::CommandCopy()
{
    if (!m_card)
        return HRBGM_FAILED;
    hrb::setClipboardData(QString::fromLatin1(m_spec.id), hrb::packClipboardTexts(CardTexts()));
    return HRBGM_OK;
}

int CHrbGenreEngine::CommandPaste()
{
    if (!m_card)
        return HRBGM_FAILED;
    // Anything on the clipboard may come from another program: read at most
    // the genre's fields, within the block, or nothing.
    std::optional<QStringList> texts;
    if (const std::optional<QByteArray> bytes = hrb::clipboardData(QString::fromLatin1(m_spec.id)))
        texts = hrb::unpackClipboardTexts(*bytes, m_fieldCount);
    if (!texts) {
        sendToMainWindow("HRB2_CALWND_ENABLE", 0);
        ShowMessage(kNothingCopied, true);
        sendToMainWindow("HRB2_CALWND_ENABLE", 1);
        return HRBGM_FAILED;
    }
    m_card->SetCardFieldTexts(*texts, CHrbGenreCard::Source::Paste);
    RememberNullDates(*texts);
    return HRBGM_OK;
}

int CHrbGenreEngine::CommandSelect(int index)
{
    try {
        return SelectRecord(index);
    } catch (const std::bad_alloc &) {
        ShowMessage(kReadFailed + hrb::db::outOfMemoryReason());
        return HRBGM_FAILED;
    }
}

int CHrbGenreEngine::SelectRecord(int index)
{
    if (index == -1)
        return HRBGM_OK;
    if (CHrbListGrid *grid = ListGrid())
        grid->SelectRow(index + 1);
    if (!OpenDatabase())
        return HRBGM_FAILED;
    QStringList row;
    {
        QueryGuard guard(m_recordSet);
        long count = 0;
        if (!m_recordSet.OpenRS(RecordQuery() + QStringLiteral(" LIMIT 1 OFFSET %1").arg(index))
            || !m_recordSet.GetRecCount(&count) || count < 1 || !m_recordSet.GetRecValue(0L, &row, 0)) {
            ShowMessage(m_recordSet.OutOfMemory() ? kReadFailed + hrb::db::outOfMemoryReason() : kReadFailed);
            return HRBGM_FAILED;
        }
    }
    if (m_card) {
        m_card->SetCardFieldTexts(row.mid(1), CHrbGenreCard::Source::Select);
        RememberNullDates(row.mid(1));
    }
    SelectDetails(m_recordSet, HrbAtoi(row.value(0)));
    return HRBGM_OK;
}

QString CHrbGenreEngine::MakeCalendarComment(
    int dateNo, const QStringList &row, const hrb::DateTime &date) const
{
    return m_spec.calendarComment ? m_spec.calendarComment(dateNo, row, date) : QString();
}

QString CHrbGenreEngine::MakeRowComment(int dateNo, const QStringList &row) const
{
    hrb::DateTime date = GetDateFromText(row.value(1));
    DefaultToToday(date);
    return MakeCalendarComment(dateNo, row, date);
}

int CHrbGenreEngine::GetNotifyData(
    hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly)
{
    const int n = int(m_spec.calendarQueries.size() / 3);
    if (n == 0 || !from || !to || !items || !DataFile())
        return HRBGM_FAILED;
    // A record set of its own: the module may be inactive, and the calendar
    // must not disturb an open card's queries. When the calendar asks every
    // genre in turn, they read through one open data file.
    const char *password = Password() ? Password() : "";
    CHrbDaoRecordSet *shared = hrb::db::sharedReadSet(DataFile(), password);
    std::optional<CHrbDaoRecordSet> opened;
    if (shared) {
        opened.emplace(*shared);
    } else {
        opened.emplace();
        if (!opened->OpenDB(DataFile(), password))
            return HRBGM_FAILED;
    }
    CHrbDaoRecordSet &set = *opened;
    // The rows are only read, right away: one pass over each query.
    const hrb::dao::ReadOnce readOnce;
    for (int i = 0; i < n; ++i) {
        const QString text = m_spec.calendarQueries[notifyOnly ? n + i : i];
        const bool period = text.indexOf(u'[') > 0 && text.indexOf(u']') > 0;
        QueryGuard guard(set);
        long count = 0;
        if (!set.OpenRS(CalendarQuery(text, period, *from, *to)) || !set.GetRecCount(&count))
            continue;
        QStringList row;
        for (long k = 0; k < count; ++k) {
            if (set.GetRecValue(k, &row, 0))
                AddCalendarItems(items, i, int(k), row, period, *from, *to);
        }
    }
    set.CloseDB();
    return HRBGM_FAILED;
}

QString CHrbGenreEngine::CalendarQuery(
    const QString &text, bool period, const hrb::DateTime &from, const hrb::DateTime &to) const
{
    // Only the records that can have a date in the period are read.
    return period ? ReplaceDateParameter(text, HrbDayText(from), HrbDayText(to))
                  : NarrowToPeriod(text, from, to);
}

void CHrbGenreEngine::AddCalendarItems(CalendarItemList *items, int dateNo, int k, const QStringList &row,
    bool period, const hrb::DateTime &from, const hrb::DateTime &to) const
{
    if (row.size() < 2)
        return;
    const int dataId = HrbAtoi(row[0]);
    if (period) {
        items->append(new CCalendarDataInfo(
            -1, dataId, k, dateNo, QIcon(), QIcon(), MakeRowComment(dateNo, row), GetDateFromText(row[1])));
        return;
    }
    if (row.size() < 5)
        return;
    QString baseText = row[1];
    hrb::DateTime base = HrbParseDateText(baseText);
    DefaultToToday(base);
    const int interval = HrbAtoi(row[row.size() - 2]);
    QString intervalText = row[row.size() - 3];
    hrb::DateTime intervalBase = HrbParseDateText(intervalText);
    DefaultToToday(intervalBase);
    AddRecurrences(items, dateNo, k, row, base, interval, intervalBase, from, to);
}

void CHrbGenreEngine::AddRecurrences(CalendarItemList *items, int dateNo, int k, const QStringList &row,
    const hrb::DateTime &base, int interval, const hrb::DateTime &intervalBase, const hrb::DateTime &from,
    const hrb::DateTime &to) const
{
    QList<hrb::DateTime> dates;
    GetCorrespondedDates(base, interval, intervalBase, from, to, dates);
    if (interval != 0)
        RemoveDate(dates, base);
    for (const hrb::DateTime &d : std::as_const(dates))
        items->append(new CCalendarDataInfo(
            -1, HrbAtoi(row[0]), k, dateNo, QIcon(), QIcon(), MakeCalendarComment(dateNo, row, d), d));
}

int CHrbGenreEngine::ChangeNotifyState(int dataId, int fieldId, int state)
{
    const int n = int(m_spec.calendarQueries.size() / 3);
    if (fieldId < 0 || fieldId >= n || !DataFile())
        return HRBGM_FAILED;
    CHrbDaoRecordSet set;
    if (!set.OpenDB(DataFile(), Password() ? Password() : ""))
        return HRBGM_FAILED;
    {
        QueryGuard guard(set);
        QString sql = m_spec.calendarQueries[2 * n + fieldId];
        sql.replace(QStringLiteral("%d"), QString::number(dataId));
        long count = 0;
        if (set.OpenRS(sql) && set.GetRecCount(&count) && count > 0) {
            QStringList flag {QString::number(state ? 1 : 0)};
            set.UpdateRecValue(1, &flag);
        }
    }
    set.CloseDB();
    return HRBGM_FAILED;
}

void CHrbGenreEngine::SaveSortOrder()
{
    CHrbListGrid *grid = ListGrid();
    if (!grid || grid->rows() < 2)
        return;
    QStringList ids;
    for (int r = 1; r < grid->rows(); ++r)
        ids.append(QString::number(grid->GetData(r)));

    // The rows the list shows, in DataID order, take the IDs in the list's
    // new order: all of them or none.
    const QString t = Table();
    const bool ok = OpenDatabase() && m_recordSet.InTransaction([&] {
        QueryGuard guard(m_recordSet);
        long count = 0;
        return m_recordSet.OpenRS(
                   QStringLiteral("SELECT %1_SORT.DataID, %1_SORT.SortIndex FROM %1_SORT INNER JOIN %1 ON "
                                  "%1_SORT.SortIndex = %1.ID ORDER BY %1_SORT.DataID")
                       .arg(t))
            && m_recordSet.GetRecCount(&count) && count == ids.size() && m_recordSet.UpdateRecValue(1, &ids);
    });
    if (!ok) {
        sendToMainWindow("HRB2_CALWND_ENABLE", 0);
        ShowMessage(kSortFailed);
        sendToMainWindow("HRB2_CALWND_ENABLE", 1);
        // The list shows the order the data file keeps, so that index-based
        // commands address the record the user sees.
        int count = 0;
        if (ReloadList(&count) == HRBGM_OK)
            SetDataCount(count);
    } else {
        for (int r = 1; r < grid->rows(); ++r)
            grid->setTextMatrix(r, 0, rowNumberText(r));
    }
    m_recordSet.CloseDB();
    if (!ok)
        return;
    sendToMainWindow("HRB2_UPDATE_CARD_NOTIFY");
    sendToMainWindow("HRB2_DATA_CHANGED_NOTIFY");
    sendToMainWindow("HRB2_UPDATE_CALENDAR_NOTIFY");
}
