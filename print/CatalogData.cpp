/*
 * Builds the text table of a catalog print from a data file. readCatalogColumns reads the
 * <T>_PRINT_CTRL rows describing each field, runs the catalog query, and appends one converted
 * column per printed field in sort order. Reader opens the database once, reads each result set
 * column by column in one pass, and turns out-of-memory failures into std::bad_alloc.
 * arrangeMasterDetail then either blanks repeated master values of the master/detail genres, or
 * drops repeated rows through removeRepeatedRows and numbers the No column. Every other failure
 * shows a message through fail and returns false.
 */
#include "print/CatalogData.h"

#include "print/PrintMessages.h"

#include "datectrl/HrbCalCtrlUtil.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Dynaset.h"
#include "platform/datetime/DateTime.h"

#include <QFile>
#include <QRegularExpression>

#include <new>

namespace hrb::print {

namespace {

const QString kOpenFailed = QStringLiteral("データベースのオープンに失敗しました。");
const QString kSetFailed = QStringLiteral("レコードセットのオープンに失敗しました。");
const QString kReadFailed = QStringLiteral("データ取得に失敗しました。");

// Blank or non-numeric text gives 0, as QString::toInt does. Callers read 0 as no column or not
// printed.
int toInt(const QString &text)
{
    return text.trimmed().toInt();
}

// The date part of a value text, or an invalid date.
DateTime parseDate(const QString &text)
{
    DateTime date;
    if (text.trimmed().isEmpty() || !date.parseDateTime(text.trimmed()))
        return DateTime::invalid();
    return date;
}

struct PrintCtrl
{
    // Parallel lists, one element per <T>_PRINT_CTRL row, each filled from one query column.
    QStringList caption, isPrint, sortIndex, isMemo, coordinate, division, interval, isNotify, original;
};

class Reader
{
public:
    Reader(const QString &dataFile, const QString &password)
        : m_file(QFile::encodeName(dataFile))
        , m_password(password.toUtf8())
    { }
    ~Reader()
    {
        m_set.CloseRS();
        m_set.CloseDB();
    }
    // OpenDB and OpenRS report success as 1. Any other result is a failure, unless outOfMemory
    // throws first.
    bool open() { return m_set.OpenDB(m_file.constData(), m_password.constData()) == 1 || outOfMemory(); }
    bool query(const QString &sql)
    {
        // Closing the previous set and clearing the cached columns keeps column() from returning
        // rows of an earlier query.
        m_set.CloseRS();
        m_columns.clear();
        m_read = false;
        return m_set.OpenRS(sql) == 1 || outOfMemory();
    }
    // Column k of every row, or nothing. The rows are read once, in one
    // pass, whatever number of columns is asked for.
    std::optional<QStringList> column(int k)
    {
        if (!m_read && !readRows())
            return std::nullopt;
        // Callers pass a 1-based table value minus 1, so a 0 or blank entry becomes -1 and fails
        // here.
        if (k < 0 || k >= m_columns.size())
            return std::nullopt;
        return m_columns[k];
    }

private:
    // False after a failure, unless memory ran out: that ends the whole
    // preparation, whose caller says why.
    bool outOfMemory() const
    {
        if (m_set.OutOfMemory())
            throw std::bad_alloc();
        return false;
    }

    // Kept by column: a column is handed out shared, not copied row by row.
    bool readRows()
    {
        long count = 0;
        short fields = 0;
        if (m_set.GetRecCount(&count) != 1 || m_set.GetFldCount(&fields) != 1)
            return outOfMemory();
        // fields columns, each reserved for count rows. A row shorter than fields is padded with
        // empty strings, so every column holds count entries.
        QList<QStringList> columns(fields);
        for (QStringList &column : columns)
            column.reserve(count);
        QStringList row;
        for (long j = 0; j < count; ++j) {
            if (m_set.GetRecValue(j, &row, 1) != 1)
                return outOfMemory();
            for (qsizetype f = 0; f < columns.size(); ++f)
                columns[f].append(f < row.size() ? std::move(row[f]) : QString());
        }
        m_columns = std::move(columns);
        m_read = true;
        return true;
    }

    // The sets are only read, each right after it opens: one pass over
    // each query instead of a key set and block reads.
    const hrb::dao::ReadOnce m_readOnce;
    QByteArray m_file;
    QByteArray m_password;
    CHrbDaoRecordSet m_set;
    QList<QStringList> m_columns;
    bool m_read = false;
};

bool fail(const QString &text)
{
    showMessage(text, MsgIcon::Error);
    return false;
}

// Takes the source column named by original (1-based) and converts its cells. A positive division
// column turns each valid date into era text, using that row's division value. Otherwise a
// negative isNotify writes on/off text, and a positive one builds the full notify text from its
// date column and the interval column. ok becomes true only when every needed column exists.
QStringList valueTexts(Reader &reader, const PrintCtrl &ctrl, int j, const CHrbCalCtrlUtil &eras, bool *ok)
{
    *ok = false;
    const std::optional<QStringList> values = reader.column(toInt(ctrl.original[j]) - 1);
    if (!values)
        return {};
    QStringList cells = *values;
    const int division = toInt(ctrl.division[j]);
    const int notify = toInt(ctrl.isNotify[j]);
    if (division > 0) {
        const std::optional<QStringList> divisions = reader.column(division - 1);
        if (!divisions)
            return {};
        // Only rows present in both columns are converted; extra cells stay as read.
        for (int r = 0; r < cells.size() && r < divisions->size(); ++r) {
            const DateTime date = parseDate(cells[r]);
            if (date.isValid())
                cells[r] = eras.FromEra(toInt(divisions->at(r)), date);
        }
    } else if (notify < 0) {
        for (QString &cell : cells)
            cell = cell == QStringLiteral("1") ? QStringLiteral("通知する") : QStringLiteral("通知しない");
    } else if (notify > 0) {
        const std::optional<QStringList> dates = reader.column(notify - 1);
        const std::optional<QStringList> intervals = reader.column(toInt(ctrl.interval[j]) - 1);
        if (!dates || !intervals)
            return {};
        // value(r) returns an empty string past the end, which notifyText turns into its no-date
        // text.
        for (int r = 0; r < cells.size(); ++r)
            cells[r] = notifyText(cells[r], dates->value(r), intervals->value(r));
    }
    *ok = true;
    return cells;
}

// Captions that print their cells another way; false when a column the rule
// needs is missing from the query.
bool applySpecialCaption(Reader &reader, QStringList &column)
{
    // Element 0 is the caption prepended by readCatalogColumns. Data rows therefore start at 1,
    // and row r pairs with query row r - 1.
    const QString caption = column.first();
    auto is = [&caption](const char16_t *text) {
        return caption.compare(QString::fromUtf16(text), Qt::CaseInsensitive) == 0;
    };
    if (is(u"自動継続")) {
        for (int r = 1; r < column.size(); ++r)
            column[r] = column[r] == QStringLiteral("1") ? QStringLiteral("する") : QStringLiteral("しない");
        return true;
    }
    // source is a 0-based query column whose empty cells replace the printed cell with emptyText.
    // emptyText is empty except for the last matched caption. A caption that matches no rule
    // leaves the column unchanged.
    int source = -1;
    QString emptyText;
    if (is(u"パスポート期限") || is(u"パスポート期限通知")) {
        source = 16;
    } else if (is(u"運転免許証期限") || is(u"運転免許証期限通知")) {
        source = 20;
    } else if (is(u"有効期限")) {
        source = 7;
        emptyText = QStringLiteral("なし");
    } else {
        return true;
    }
    const std::optional<QStringList> values = reader.column(source);
    if (!values)
        return false;
    for (int r = 1; r < column.size(); ++r) {
        if (values->value(r - 1).isEmpty())
            column[r] = emptyText;
    }
    return true;
}

void applyDecimals(QStringList &column, int coordinate)
{
    if (coordinate < 4 || coordinate > 7)
        return;
    const int decimals = 8 - coordinate; // 4 gives four places, 7 one
    for (int r = 1; r < column.size(); ++r) {
        QString text = column[r];
        text.remove(QLatin1Char(','));
        column[r] = QString::number(text.toDouble(), 'f', decimals);
    }
}

bool isDetailCaption(const QString &moduleId, const QString &caption)
{
    // The genre's own caption of the gift's person is 「対象」; 「対象者」 is
    // kept for a file whose print table says so. Either way the person is
    // printed on every gift row, never blanked as a repeated master value.
    static const QStringList amfw = {
        QStringLiteral("対象"), QStringLiteral("対象者"), QStringLiteral("支払額"), QStringLiteral("受取額")};
    static const QStringList hospital
        = {QStringLiteral("通院日付"), QStringLiteral("通院内容"), QStringLiteral("備考")};
    static const QStringList golf = {QStringLiteral("月日"), QStringLiteral("コンペ名称"),
        QStringLiteral("天候"), QStringLiteral("ゴルフ場"), QStringLiteral("IN"), QStringLiteral("OUT"),
        QStringLiteral("合計"), QStringLiteral("平均"), QStringLiteral("備考")};
    // Any other module ID has no detail captions, so all of its columns count as master columns.
    const QStringList *list = nullptr;
    if (moduleId.compare(QStringLiteral("AMFW"), Qt::CaseInsensitive) == 0)
        list = &amfw;
    else if (moduleId.compare(QStringLiteral("HOSPITAL_HISTORY"), Qt::CaseInsensitive) == 0)
        list = &hospital;
    else if (moduleId.compare(QStringLiteral("GOLF"), Qt::CaseInsensitive) == 0)
        list = &golf;
    return list && list->contains(caption, Qt::CaseInsensitive);
}

bool isMasterDetail(const QString &moduleId)
{
    for (const char *id : {"AMFW", "HOSPITAL_HISTORY", "GOLF"}) {
        if (moduleId.compare(QLatin1String(id), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool isSafeTableStem(const QString &moduleId)
{
    // Anchored at both ends, so the whole ID must match before readCatalogColumns splices it into
    // the quoted table name.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(moduleId).hasMatch();
}

QString notifyText(const QString &flag, const QString &date, const QString &interval)
{
    // A missing date is checked before the flag, and a zero flag before the interval. With a valid
    // date, interval -1 adds a yearly month-and-day prefix, 1 a monthly day prefix, and 3 an
    // every-third-month prefix. 0, other negatives or an unparsable date give the closing text
    // alone.
    if (date.isEmpty())
        return QStringLiteral("なし");
    if (toInt(flag) == 0)
        return QStringLiteral("通知しない");
    const DateTime when = parseDate(date);
    const int kind = toInt(interval);
    QString prefix;
    if (when.isValid()) {
        if (kind == -1)
            prefix = QStringLiteral("毎年%1月%2日に").arg(when.month()).arg(when.day());
        else if (kind == 1)
            prefix = QStringLiteral("毎月%1日に").arg(when.day());
        else if (kind > 1)
            prefix = QStringLiteral("%1ヶ月に1回の%2日に").arg(kind).arg(when.day());
    }
    return prefix + QStringLiteral("通知する");
}

bool readCatalogColumns(const QString &moduleId, const QString &dataFile, const QString &password,
    const QString &catalogSql, const std::optional<CatalogChoice> &choice, CHrbCatalogData *data)
{
    Reader reader(dataFile, password);
    if (!reader.open())
        return fail(kOpenFailed);
    // The module ID is checked before it enters the SQL text; both failures show the same message.
    if (!isSafeTableStem(moduleId)
        || !reader.query(QStringLiteral("SELECT * FROM \"%1_PRINT_CTRL\"").arg(moduleId)))
        return fail(kSetFailed);

    PrintCtrl ctrl;
    QStringList *targets[] = {&ctrl.caption, &ctrl.isPrint, &ctrl.sortIndex, &ctrl.isMemo, &ctrl.coordinate,
        &ctrl.division, &ctrl.interval, &ctrl.isNotify, &ctrl.original};
    // Query column for each entry of targets, matched by position; the loop bound 9 relies on both
    // arrays having nine entries.
    const int columns[] = {1, 2, 4, 5, 6, 10, 11, 12, 13};
    for (int i = 0; i < 9; ++i) {
        const std::optional<QStringList> values = reader.column(columns[i]);
        if (!values)
            return fail(kReadFailed);
        *targets[i] = *values;
    }
    const int rows = int(ctrl.caption.size());
    // The user's choice replaces the stored print flags and sort numbers only when both lists
    // match the table's row count. Otherwise the stored values are printed.
    if (choice && choice->printFlags.size() == rows && choice->sortNumbers.size() == rows) {
        for (int j = 0; j < rows; ++j) {
            ctrl.isPrint[j] = QString::number(choice->printFlags[j]);
            ctrl.sortIndex[j] = QString::number(choice->sortNumbers[j]);
        }
    }

    if (!reader.query(catalogSql))
        return fail(kSetFailed);
    // Column 0 of the catalog query is taken as each row's record ID.
    const std::optional<QStringList> ids = reader.column(0);
    if (!ids)
        return fail(kReadFailed);
    data->m_recordIds = *ids;

    const CHrbCalCtrlUtil eras;
    // Positions 1 to rows select fields in sort order, so a field whose sort number is outside
    // that range never prints. When a matching row is not printed, break ends the search for that
    // position, and later rows with the same sort number are skipped too.
    for (int p = 1; p <= rows; ++p) {
        for (int j = 0; j < rows; ++j) {
            if (toInt(ctrl.sortIndex[j]) != p)
                continue;
            if (toInt(ctrl.isPrint[j]) == 0)
                break;
            bool ok = false;
            QStringList column = valueTexts(reader, ctrl, j, eras, &ok);
            if (!ok)
                return fail(kReadFailed);
            // The caption goes in as element 0 before applySpecialCaption, which reads it there.
            column.prepend(ctrl.caption[j]);
            if (!applySpecialCaption(reader, column))
                return fail(kReadFailed);
            data->m_columns.append(column);
            data->m_wrapFlags.append(toInt(ctrl.isMemo[j]));
            data->m_alignments.append(toInt(ctrl.coordinate[j]));
            // Applied to the stored copy after appending; element 0, the caption, is left alone.
            applyDecimals(data->m_columns.last(), toInt(ctrl.coordinate[j]));
        }
    }
    return true;
}

void removeRepeatedRows(CHrbCatalogData *data)
{
    QList<int> marked;
    QString last;
    for (int r = 0; r < data->m_recordIds.size(); ++r) {
        // marked holds element indices, one past the row because element 0 is the caption. For
        // example, IDs A, A, B, B give marked 2 and 4.
        if (data->m_recordIds[r] == last)
            marked.append(r + 1);
        else
            last = data->m_recordIds[r];
    }
    for (QStringList &column : data->m_columns) {
        // Removing from the highest index down keeps the lower marked indices valid.
        for (int k = int(marked.size()) - 1; k >= 0; --k) {
            if (marked[k] < column.size())
                column.removeAt(marked[k]);
        }
    }
    // Each remaining data row gets its own key 1..n, so no two rows later join into one record.
    data->m_rowKeys.clear();
    for (int r = 1; r < data->rowCount(); ++r)
        data->m_rowKeys.append(QString::number(r));
}

void arrangeMasterDetail(const QString &moduleId, bool noColumnPrinted, CHrbCatalogData *data)
{
    // Row keys start as record IDs, so rows sharing an ID group as one record unless
    // removeRepeatedRows renumbers them.
    data->m_rowKeys = data->m_recordIds;
    data->m_detailDateColumn = -1;
    if (data->m_columns.isEmpty())
        return;
    if (!isMasterDetail(moduleId)) {
        // With no number column chosen, the first printed column is overwritten with the row
        // numbers 1..n.
        if (noColumnPrinted) {
            QStringList &first = data->m_columns.first();
            for (int r = 1; r < first.size(); ++r)
                first[r] = QString::number(r);
        }
        return;
    }

    QList<bool> detail;
    // detailPrinted notes that some detail column is printed; detailFilled that one of them has a
    // non-empty cell.
    bool detailPrinted = false;
    bool detailFilled = false;
    for (int c = 0; c < data->m_columns.size(); ++c) {
        const QStringList &column = data->m_columns[c];
        const bool isDetail = isDetailCaption(moduleId, column.first());
        detail.append(isDetail);
        if (!isDetail)
            continue;
        detailPrinted = true;
        if (column.first() == QStringLiteral("通院日付") || column.first() == QStringLiteral("月日"))
            data->m_detailDateColumn = c;
        for (int r = 1; r < column.size(); ++r)
            detailFilled = detailFilled || !column[r].isEmpty();
    }

    // Each master column blanks a cell that equals the value kept above it for the same record ID.
    // For example, IDs A, A, B with names X, X, X print X, empty, X. record counts the kept cells
    // and numbers the first column when no number column was chosen.
    if (detailPrinted && detailFilled) {
        for (int c = 0; c < data->m_columns.size(); ++c) {
            if (detail[c])
                continue;
            QStringList &column = data->m_columns[c];
            QString retained;
            QString previousId;
            int record = 1;
            for (int r = 1; r < column.size(); ++r) {
                const QString id = data->m_recordIds.value(r - 1);
                if (column[r] == retained && id == previousId) {
                    column[r].clear();
                } else {
                    retained = column[r];
                    if (c == 0 && noColumnPrinted)
                        column[r] = QString::number(record);
                    ++record;
                }
                previousId = id;
            }
        }
        return;
    }

    // Without printed detail data, the catalog falls back to one row per record: repeated rows are
    // dropped and no detail date column remains.
    data->m_detailDateColumn = -1;
    removeRepeatedRows(data);
    QStringList &first = data->m_columns.first();
    if (first.first().compare(QStringLiteral("No"), Qt::CaseInsensitive) != 0)
        return;
    QString previous;
    int number = 1;
    for (int r = 1; r < first.size(); ++r) {
        const QString read = first[r];
        // Compared with the text as read before overwriting. For example, 1, 1, 2 prints as 1,
        // empty, 2.
        if (r > 1 && read == previous)
            first[r].clear();
        else
            first[r] = QString::number(number++);
        previous = read;
    }
}

} // namespace hrb::print
