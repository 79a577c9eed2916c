#include "genre/framework/tables/GenreRecordSet.h"

namespace {

QList<st_HrbGenreField> fieldList(const st_HrbGenreField *fields)
{
    QList<st_HrbGenreField> out;
    for (const st_HrbGenreField *f = fields; f && f->name; ++f)
        out.append(*f);
    return out;
}

} // namespace

CHrbGenreRecordSet::CHrbGenreRecordSet(
    const HrbGenreTableSpec &spec, const char *dataFile, const char *password)
    : CHrbVersionManageRecordSet(dataFile, password)
    , m_spec(spec)
{ }

CHrbGenreRecordSet::~CHrbGenreRecordSet() = default;

QString CHrbGenreRecordSet::MainTable() const
{
    return QString::fromLatin1(m_spec.mainTable);
}

QString CHrbGenreRecordSet::SortTable() const
{
    return MainTable() + QStringLiteral("_SORT");
}

CHrbGenreRecordSet::Created CHrbGenreRecordSet::CreateOneTable(
    const QString &name, const QList<st_HrbGenreField> &fields, bool primaryIndex)
{
    const QByteArray table = name.toLatin1();
    if (GetTableInfo(table.constData()))
        return Created::Existed;
    bool ok = CreateTable(table.constData());
    for (const st_HrbGenreField &f : fields) {
        if (!ok)
            break;
        ok = CreateField(f.name, f.type, f.size, f.attributes);
    }
    if (ok && primaryIndex && !fields.isEmpty())
        ok = CreatePrimaryIndex({QString::fromLatin1(fields.front().name)});
    ok = ok && AddTable();
    CloseTable();
    if (!ok)
        return Created::Failed;
    if (!CreateVersionTable() || !AddVersionRecord(table.constData()))
        return Created::Failed;
    return Created::Yes;
}

bool CHrbGenreRecordSet::AppendRow(const QString &table, const QStringList &texts)
{
    // The leading ID is numbered by the table itself.
    QStringList row = texts;
    if (!OpenRS(QStringLiteral("SELECT * FROM ") + table))
        return false;
    const int added = AddRecValue(&row, 0);
    CloseRS();
    return added;
}

bool CHrbGenreRecordSet::CreateCalendarIndexes()
{
    // The sort rows are found from the records a period selects; without an
    // index on SortIndex the whole sort table leads the join instead.
    QStringList statements {
        QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_SortIndex] ON [%1] ([SortIndex])").arg(SortTable())};
    for (const QString &field : m_spec.calendarDateFields)
        statements
            << QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_%2] ON [%1] ([%2])").arg(MainTable(), field);
    for (const QString &sql : std::as_const(statements)) {
        if (!m_pDaoDB->ExceteSQL(sql.toUtf8().constData()))
            return false;
    }
    return true;
}

int CHrbGenreRecordSet::CreateGenreTable(char *dataFile, char *password)
{
    if (!OpenDB(dataFile, password))
        return 0;
    const QList<st_HrbGenreField> mainFields = fieldList(m_spec.fields);
    const QString main = MainTable();

    // <T>_CTRL has one Integer column per data field, named as in <T>.
    QList<st_HrbGenreField> ctrlFields;
    QList<QByteArray> ctrlNames; // keeps the names the field entries point at
    for (const QString &name : m_spec.ctrlFields)
        ctrlNames.append(name.toLatin1());
    for (const QByteArray &name : std::as_const(ctrlNames))
        ctrlFields.append({name.constData(), HRB_INTEGER, 2, 0});
    if (ctrlNames.isEmpty()) {
        for (qsizetype i = 1; i < mainFields.size(); ++i)
            ctrlFields.append({mainFields.at(i).name, HRB_INTEGER, 2, 0});
    }

    static const st_HrbGenreField printFields[] = {
        {"ID", HRB_LONG, 4, HRB_AUTOINCREMENT},
        {"JapaneseFieldName", HRB_TEXT, 50, 0},
        {"IsPrintField", HRB_BOOLEAN, 1, 0},
        {"defaultSortIndex", HRB_INTEGER, 2, 0},
        {"sortIndex", HRB_INTEGER, 2, 0},
        {"IsMemoType", HRB_BOOLEAN, 1, 0},
        {"coordinateType", HRB_INTEGER, 2, 0},
        {"filedNameOfChronology", HRB_TEXT, 50, 0},
        {"linkNoOfChronology", HRB_INTEGER, 2, 0},
        {"IsPrintFiledOfChronology", HRB_BOOLEAN, 1, 0},
        {"linkNoOfDivision", HRB_INTEGER, 2, 0},
        {"linkNoOfInterval", HRB_INTEGER, 2, 0},
        {"IsNotify", HRB_INTEGER, 2, 0},
        {"originalNo", HRB_INTEGER, 2, 0},
        {nullptr, 0, 0, 0},
    };
    static const st_HrbGenreField sortFields[] = {
        {"DataID", HRB_LONG, 4, HRB_AUTOINCREMENT},
        {"SortIndex", HRB_LONG, 4, 0},
        {nullptr, 0, 0, 0},
    };

    // A table, its version row and its default rows land together or not at
    // all: a table left without its rows would never get them, since only a
    // missing table is created.
    bool ok = InTransaction([&] { return CreateOneTable(main, mainFields, true) != Created::Failed; }).ok();
    ok = ok && InTransaction([&] {
        const QString ctrl = main + QStringLiteral("_CTRL");
        const Created created = CreateOneTable(ctrl, ctrlFields, false);
        if (created != Created::Yes || m_spec.ctrlCodes.isEmpty())
            return created != Created::Failed;
        // The code row has no ID of its own: every column is a code.
        QStringList row = m_spec.ctrlCodes;
        const bool added = OpenRS(QStringLiteral("SELECT * FROM ") + ctrl) && AddRecValue(&row, 1);
        CloseRS();
        return added;
    });
    ok = ok && InTransaction([&] {
        const QString print = main + QStringLiteral("_PRINT_CTRL");
        const Created created = CreateOneTable(print, fieldList(printFields), true);
        if (created != Created::Yes)
            return created != Created::Failed;
        for (const QStringList &row : m_spec.printCtrlRows) {
            if (!AppendRow(print, row))
                return false;
        }
        return true;
    });
    ok = ok && InTransaction([&] {
        return CreateOneTable(SortTable(), fieldList(sortFields), true) != Created::Failed;
    });
    // Only the calendar's speed depends on them: a file that cannot take
    // them still serves every table.
    if (ok && !CreateCalendarIndexes())
        qWarning("calendar indexes of %s not made: %s", m_spec.mainTable, m_pDaoDB->GetErrorMsg());
    CloseDB();
    return ok ? 1 : 0;
}
