#pragma once

#include "db/ErrorText.h"

#include <QString>

#include <memory>

namespace hrb::dao {
class Connection;
class Result;
} // namespace hrb::dao

// The data file as one database: its path and database password, opened
// shared or exclusively, created, compacted into an encrypted copy. Every
// operation returns 1 or 0 (ChkBlankPassword 1/0/-1) and keeps the text of
// its last failure in GetErrorMsg(); no exception leaves it.
class CHrbDaoDB
{
public:
    CHrbDaoDB();
    explicit CHrbDaoDB(const char *file);
    CHrbDaoDB(const char *file, const char *password);
    virtual ~CHrbDaoDB();
    CHrbDaoDB(const CHrbDaoDB &) = delete;
    CHrbDaoDB &operator=(const CHrbDaoDB &) = delete;

    QString GetDBFileName() const { return m_strDBFileName; }
    void SetDBFileName(const QString &file) { m_strDBFileName = file; }
    QString GetPassword() const { return m_strPassword; }
    void SetPassword(const QString &password) { m_strPassword = password; }
    char *GetErrorMsg() { return m_pszErrorMsg.data(); }

    // A null password means the stored one; an empty one means none.
    int OpenDB(const char *file, const char *password);
    int OpenDBEx(const char *file, const char *password);
    int OpenDB();
    int OpenDBEx();
    int CloseDB();
    bool IsOpen() const;

    int CreateDB(const QString &csLocale, int nOption);
    int CreateDB(const QString &file, const QString &csLocale, int nOption);
    int CompactDB(const QString &csNewDBFileName);
    int CompactDB(const QString &csOldDBFileName, const QString &csNewDBFileName, const QString &csPassword);

    int ChgPassword(const QString &csNewPassword, const QString &OldPassword);
    int ChkBlankPassword();

    int GetQueryCount(short *pnQCnt);
    int GetTableCount(short *pnTCnt);
    int ExceteSQL(const char *lpszSQL);
    int GetTableInfo(const QString &csTableName);

    // The open file, for the record set and table definition built on it.
    hrb::dao::Connection *connection() const;
    // Creation with the key the file is to be encrypted with.
    int CreateKeyed(const QString &file, const QString &csLocale, int nOption, const QString &key);

protected:
    void SetError(const QString &text);

private:
    int Open(const QString &file, const QString &password, bool exclusive);
    // A connection of this object's own: a borrowed one (the data file's
    // kept connection) is let go, never closed, opened or changed here.
    hrb::dao::Connection &own();
    // 1 when r succeeded, else 0 with its text (a wrong password in our words).
    int Succeeded(const hrb::dao::Result &r);

    QString m_strDBFileName;
    QString m_strPassword;
    hrb::db::ErrorBuffer m_pszErrorMsg {};
    std::shared_ptr<hrb::dao::Connection> m_connection;
    bool m_borrowed = false;
};
