/*
 * Manages one database file for CHrbDaoDB through a shared hrb::dao::Connection. Every Open*
 * overload ends in Open, which does one of three things: it accepts the file that is already open,
 * it borrows a kept connection from KeptConnection for a shared open, or it opens a connection of
 * its own. CloseDB lets go of a borrowed connection by swapping in a fresh one and closes only an
 * owned one. Creation, compaction and password change close the object first. Most operations run
 * inside hrb::db::guarded, and engine failures reach the error buffer through Succeeded.
 */
#include "db/HrbDaoDB.h"

#include "db/KeptConnection.h"

#include "platform/dao/Connection.h"

#include <QDir>
#include <QFileInfo>

using hrb::dao::Connection;
using hrb::dao::Result;

namespace {

const QString kBadFileName = QStringLiteral("データベースファイル名が不正です");
const QString kBadTableName = QStringLiteral("テーブル名が不正です");
const QString kWrongPassword = QStringLiteral("パスワードが違います。");
const QString kNotOpen = QStringLiteral("データベースが開かれていません。");
const QString kOtherFileOpen = QStringLiteral("別のデータベースファイルが開かれています。");

// Encrypt option of creation and compaction.
constexpr int EncryptOption = 2;

// A locale text containing 0x0411 in any letter case, such as ";LANGID=0x0411;CP=932;COUNTRY=0",
// gives JapaneseOrder; any other text gives GeneralOrder.
int orderOf(const QString &locale)
{
    return locale.contains(QStringLiteral("0x0411"), Qt::CaseInsensitive) ? hrb::dao::JapaneseOrder
                                                                          : hrb::dao::GeneralOrder;
}

// Makes the path absolute and cleans it so two spellings of one file compare equal. For example,
// "data/../data/a.db" and "data/a.db" from the same working directory give the same key.
QString sameFileKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Each object starts with a closed connection of its own, and m_borrowed stays false until Open
// takes a kept one.
CHrbDaoDB::CHrbDaoDB()
    : m_connection(std::make_shared<Connection>())
{ }

CHrbDaoDB::CHrbDaoDB(const char *file)
    : CHrbDaoDB()
{
    // A null file becomes an empty name, which OpenDB() and OpenDBEx() then refuse with 0.
    m_strDBFileName = QString::fromUtf8(file ? file : "");
}

CHrbDaoDB::CHrbDaoDB(const char *file, const char *password)
    : CHrbDaoDB(file)
{
    m_strPassword = QString::fromUtf8(password ? password : "");
}

CHrbDaoDB::~CHrbDaoDB()
{
    CloseDB();
}

void CHrbDaoDB::SetError(const QString &text)
{
    hrb::db::setErrorText(m_pszErrorMsg, text);
}

bool CHrbDaoDB::IsOpen() const
{
    return m_connection->isOpen();
}

// Returns null while closed, so callers can test the pointer instead of calling IsOpen;
// m_connection keeps ownership.
hrb::dao::Connection *CHrbDaoDB::connection() const
{
    return m_connection->isOpen() ? m_connection.get() : nullptr;
}

// Drops a borrowed connection by replacing it with a new closed one, so the kept connection's
// state is never touched; an owned connection is returned as it is, open or closed.
Connection &CHrbDaoDB::own()
{
    if (m_borrowed) {
        m_connection = std::make_shared<Connection>();
        m_borrowed = false;
    }
    return *m_connection;
}

// Compares files by sameFileKey, so a repeated open of the same file in another spelling returns
// 1. A shared open borrows a kept connection for this file and password when one is lent, and
// opens its own otherwise.
int CHrbDaoDB::Open(const QString &file, const QString &password, bool exclusive)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (m_connection->isOpen()) {
            // Already open: fine for the same file; another file would silently
            // read and write the wrong data.
            if (sameFileKey(m_connection->path()) == sameFileKey(file))
                return 1;
            SetError(kOtherFileOpen);
            return 0;
        }
        // A borrowed connection that is closed was closed for a swap of the
        // file: it is not this object's to open again.
        own();
        if (!exclusive) {
            if (std::shared_ptr<Connection> kept = hrb::db::KeptConnection::borrow(file, password.toUtf8())) {
                m_connection = std::move(kept);
                m_borrowed = true;
                return 1;
            }
        }
        return Succeeded(m_connection->open(file, password.toUtf8(), exclusive));
    });
}

// Opens the given file shared. A null file returns 0 without setting error text, and a null
// password falls back to m_strPassword.
int CHrbDaoDB::OpenDB(const char *file, const char *password)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!file)
            return 0;
        return Open(QString::fromUtf8(file), password ? QString::fromUtf8(password) : m_strPassword, false);
    });
}

// Opens m_strDBFileName exclusively; a null password falls back to m_strPassword.
int CHrbDaoDB::OpenDBEx(const char *file, const char *password)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!file)
            return 0;
        return Open(m_strDBFileName, password ? QString::fromUtf8(password) : m_strPassword, true);
    });
}

int CHrbDaoDB::OpenDB()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (m_strDBFileName.isEmpty())
            return 0;
        return Open(m_strDBFileName, m_strPassword, false);
    });
}

int CHrbDaoDB::OpenDBEx()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (m_strDBFileName.isEmpty())
            return 0;
        return Open(m_strDBFileName, m_strPassword, true);
    });
}

// Always returns 1. Afterwards the object holds a closed connection of its own, so the next Open
// starts fresh.
int CHrbDaoDB::CloseDB()
{
    // The kept connection stays open for the next user.
    if (m_borrowed)
        own();
    else
        m_connection->close();
    return 1;
}

// The key is used only when nOption has the EncryptOption bit: nOption 2 or 3 passes key, while 0
// or 1 passes an empty password. own() keeps create off a borrowed connection.
int CHrbDaoDB::CreateKeyed(const QString &file, const QString &csLocale, int nOption, const QString &key)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (file.isEmpty()) {
            SetError(kBadFileName);
            return 0;
        }
        if (m_connection->isOpen())
            CloseDB();
        // Without a key SQLCipher cannot encrypt; such a file is written plain.
        const QByteArray password = (nOption & EncryptOption) ? key.toUtf8() : QByteArray();
        return Succeeded(own().create(file, password, orderOf(csLocale)));
    });
}

int CHrbDaoDB::CreateDB(const QString &csLocale, int nOption)
{
    return hrb::db::guarded(m_pszErrorMsg,
        [&]() -> int { return CreateKeyed(m_strDBFileName, csLocale, nOption, m_strPassword); });
}

int CHrbDaoDB::CreateDB(const QString &file, const QString &csLocale, int nOption)
{
    return hrb::db::guarded(
        m_pszErrorMsg, [&]() -> int { return CreateKeyed(file, csLocale, nOption, m_strPassword); });
}

int CHrbDaoDB::Succeeded(const Result &r)
{
    if (!r) {
        SetError(r.code() == hrb::dao::WrongPassword ? kWrongPassword : r.text());
        return 0;
    }
    return 1;
}

// Compacts m_strDBFileName into csNewDBFileName with the stored password and GeneralOrder. An
// empty file name returns 0 without error text.
int CHrbDaoDB::CompactDB(const QString &csNewDBFileName)
{
    const hrb::db::KeptConnectionClosed kept;
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (m_connection->isOpen() && !CloseDB())
            return 0;
        if (m_strDBFileName.isEmpty())
            return 0;
        return Succeeded(hrb::dao::compactFile(
            m_strDBFileName, csNewDBFileName, m_strPassword.toUtf8(), hrb::dao::GeneralOrder));
    });
}

// This object closes only when csOldDBFileName matches its own file name as exact text. Any other
// source file is compacted while this object stays open, using csPassword instead of the stored
// password.
int CHrbDaoDB::CompactDB(
    const QString &csOldDBFileName, const QString &csNewDBFileName, const QString &csPassword)
{
    const hrb::db::KeptConnectionClosed kept;
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!m_strDBFileName.isEmpty() && m_strDBFileName == csOldDBFileName && m_connection->isOpen()
            && !CloseDB())
            return 0;
        return Succeeded(hrb::dao::compactFile(
            csOldDBFileName, csNewDBFileName, csPassword.toUtf8(), hrb::dao::GeneralOrder));
    });
}

// Reopens exclusively with the old password, rekeys the file, then closes it; m_strPassword is not
// changed here.
int CHrbDaoDB::ChgPassword(const QString &csNewPassword, const QString &OldPassword)
{
    // The kept connection holds the old key.
    const hrb::db::KeptConnectionClosed kept;
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (m_connection->isOpen() && !CloseDB())
            return 0;
        const QByteArray file = m_strDBFileName.toUtf8();
        const QByteArray old = OldPassword.toUtf8();
        if (!OpenDBEx(file.constData(), old.constData()))
            return 0;
        if (!Succeeded(m_connection->changePassword(csNewPassword.toUtf8())))
            return 0;
        return CloseDB();
    });
}

// Returns 1 when the file opens with an empty password, 0 when it does not, and -1 when closing
// fails. The stored password is put back before the result is judged.
int CHrbDaoDB::ChkBlankPassword()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        // Close first: an open object would otherwise answer without testing.
        if (m_connection->isOpen() && !CloseDB())
            return -1;
        const QString saved = m_strPassword;
        m_strPassword.clear();
        const int opened = OpenDB();
        m_strPassword = saved;
        if (!opened)
            return 0;
        return CloseDB() ? 1 : -1;
    });
}

int CHrbDaoDB::GetQueryCount(short *pnQCnt)
{
    if (pnQCnt)
        *pnQCnt = 0; // the engine keeps no stored queries
    return 1;
}

// A closed database counts as 0 tables and returns 1. The engine's count is narrowed to short.
int CHrbDaoDB::GetTableCount(short *pnTCnt)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!pnTCnt)
            return 0;
        *pnTCnt = 0;
        if (!m_connection->isOpen())
            return 1;
        int count = 0;
        if (!Succeeded(m_connection->tableCount(&count)))
            return 0;
        *pnTCnt = short(count);
        return 1;
    });
}

int CHrbDaoDB::ExceteSQL(const char *lpszSQL)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        // Nothing executed is never reported as done.
        if (!m_connection->isOpen()) {
            SetError(kNotOpen);
            return 0;
        }
        if (!lpszSQL)
            return 0;
        return Succeeded(m_connection->execute(QString::fromUtf8(lpszSQL)));
    });
}

// Returns 1 only for a non-empty name on an open file whose table exists. Each failure stores its
// own text, and a missing table is named in it.
int CHrbDaoDB::GetTableInfo(const QString &csTableName)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (csTableName.isEmpty()) {
            SetError(kBadTableName);
            return 0;
        }
        if (!m_connection->isOpen()) {
            SetError(kNotOpen);
            return 0;
        }
        bool exists = false;
        if (!Succeeded(m_connection->tableExists(csTableName, &exists)))
            return 0;
        if (!exists) {
            SetError(QStringLiteral("テーブル '%1' が見つかりません。").arg(csTableName));
            return 0;
        }
        return 1;
    });
}
