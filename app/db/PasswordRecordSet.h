#pragma once

#include "db/HrbDaoRecordSet.h"

#include <QString>

#include <optional>

// The data file's login password: row 0 of table PASSWORD, field
// LoginPassword (Text 50). An empty text, an empty table or no table means no
// login. The row holds the password's salted hash, never the text itself; a
// clear row of an older file still reads as it is until it is written again.
class CHrbPasswordRecordSet final : public CHrbDaoRecordSet
{
public:
    CHrbPasswordRecordSet() = default;
    ~CHrbPasswordRecordSet() override;

    // 1 when the table exists or was made; the database must be open.
    int CreatePasswordTable();
    // Stores the hash of text (an empty text stores "no login"); 1 when row 0
    // holds it afterwards.
    int WritePassword(const char *text);
    // Row 0 as stored (hashed, or clear from an older file); empty when there
    // is none. The record set stays open: callers close the database.
    QString ReadPassword();
    // Row 0 of file opened with key, closed again; none when the file cannot
    // be opened.
    static std::optional<QString> LoadLoginPassword(const QString &file, const QString &key);
    // Opens file with key, makes the table when needed, stores the hash of
    // text and closes the file again; true when it was stored.
    static bool StoreLoginPassword(const QString &file, const QString &key, const QString &text);

    void SetDBFileName(const char *file);
    void SetPassword(const char *password);
    void SetDBInfo(const char *file, const char *password);
};
