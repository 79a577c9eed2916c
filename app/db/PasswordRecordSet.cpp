/*
 * Keeps the data file's login password in row 0 of table PASSWORD, field LoginPassword.
 * LoadLoginPassword and StoreLoginPassword each open the file with its key on a fresh record set,
 * do one read or one write, and close the database again. StoreLoginPassword makes the table
 * first, because WritePassword assumes the table exists. WritePassword hashes non-empty text, then
 * adds the row or replaces row 0.
 */
#include "app/db/PasswordRecordSet.h"

#include "app/startup/PasswordHash.h"

namespace {
const QString kSelect = QStringLiteral("SELECT * FROM PASSWORD");
constexpr short kDaoText = 10;
} // namespace

CHrbPasswordRecordSet::~CHrbPasswordRecordSet() = default;

int CHrbPasswordRecordSet::CreatePasswordTable()
{
    // Only a result of exactly 1 counts as an existing table; any other result goes on to create
    // it.
    if (GetTableInfo("PASSWORD") == 1)
        return 1;
    if (!CreateTable("PASSWORD") || !CreateField("LoginPassword", kDaoText, 50, 0) || !AddTable())
        return 0;
    return CloseTable();
}

int CHrbPasswordRecordSet::WritePassword(const char *text)
{
    const QString clear = QString::fromUtf8(text ? text : "");
    // An empty or null text is stored as an empty string rather than a hash, so an empty password
    // still reads back as no login.
    QStringList row {clear.isEmpty() ? QString() : hrb::login::hashPassword(clear)};
    if (!OpenRS(kSelect))
        return 0;
    long count = 0;
    if (!GetRecCount(&count))
        return 0;
    // An empty table gets a new row and an existing one has row 0 overwritten, so the table never
    // holds more than one password row from here.
    const int written = count == 0 ? AddRecValue(&row, 1) : UpdateRecValue(0L, &row, 1);
    if (!written)
        return 0;
    return CloseRS();
}

QString CHrbPasswordRecordSet::ReadPassword()
{
    if (!OpenRS(kSelect))
        return QString();
    QStringList row;
    // Only the first field of row 0 is returned; a failed read or an empty row both give an empty
    // string.
    if (GetRecValue(0L, &row, 0) && !row.isEmpty())
        return row.first();
    return QString();
}

std::optional<QString> CHrbPasswordRecordSet::LoadLoginPassword(const QString &file, const QString &key)
{
    CHrbPasswordRecordSet rs;
    if (!rs.OpenDB(file.toUtf8().constData(), key.toUtf8().constData()))
        return std::nullopt;
    const QString stored = rs.ReadPassword();
    rs.CloseDB();
    // An empty result here means no password is set, while nullopt means only that the file could
    // not be opened.
    return stored;
}

bool CHrbPasswordRecordSet::StoreLoginPassword(const QString &file, const QString &key, const QString &text)
{
    CHrbPasswordRecordSet rs;
    if (!rs.OpenDB(file.toUtf8().constData(), key.toUtf8().constData()))
        return false;
    // The database is closed whether or not the table or the write failed.
    const bool written = rs.CreatePasswordTable() && rs.WritePassword(text.toUtf8().constData());
    rs.CloseDB();
    return written;
}

void CHrbPasswordRecordSet::SetDBFileName(const char *file)
{
    if (m_pDaoDB)
        m_pDaoDB->SetDBFileName(QString::fromUtf8(file ? file : ""));
}

void CHrbPasswordRecordSet::SetPassword(const char *password)
{
    if (m_pDaoDB)
        m_pDaoDB->SetPassword(QString::fromUtf8(password ? password : ""));
}

void CHrbPasswordRecordSet::SetDBInfo(const char *file, const char *password)
{
    SetDBFileName(file);
    SetPassword(password);
}
