#pragma once

#include "db/DataFileCheck.h"
#include "db/ErrorText.h"
#include "db/HrbDaoDB.h"

#include "platform/dao/TableDef.h"
#include "platform/dao/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace hrb::dao {
class Dynaset;
}
class CHrbDaoTable;

// Index and field descriptions handed to CreateIndex / CreateFieldTblDef.
using CDaoIndexInfo = hrb::dao::IndexInfo;
using CDaoFieldInfo = hrb::dao::FieldInfo;

// The record set through which every component reads and writes the data
// file. It owns its database object (m_pDaoDB, whose file name and password
// callers may set) and its table definition; it opens the file on demand,
// creating it when missing, and opens a dynaset on an SQL text. Rows and
// columns travel as lists of texts. Every operation returns 1 or 0 (InitDB
// 1/0/2) and keeps the text of its last failure in GetErrorMsg(); no
// exception leaves it. Single-threaded: the user-interface thread only.
class CHrbDaoRecordSet
{
public:
    CHrbDaoRecordSet();
    explicit CHrbDaoRecordSet(const char *dbFile);
    CHrbDaoRecordSet(const char *dbFile, const char *password);
    // A record set on the database of another, which stays its owner and
    // must outlive it: several sets then write in one transaction. Its
    // CloseDB closes only its own record set.
    explicit CHrbDaoRecordSet(CHrbDaoRecordSet &owner);
    virtual ~CHrbDaoRecordSet();
    CHrbDaoRecordSet(const CHrbDaoRecordSet &) = delete;
    CHrbDaoRecordSet &operator=(const CHrbDaoRecordSet &) = delete;

    // Genre record sets create their missing tables here; 0 in the base.
    virtual int CreateGenreTable(char *dbFile, char *password);

    // Opening the data file.
    int OpenDB(const char *dbFile, const char *password);
    int OpenDB();
    int CloseDB();
    // Exact test: wild cards are not patterns.
    int FindFile(const char *path);

    // The record set.
    int OpenRS(const QString &sql);
    int CloseRS();
    // The rows of a query handed to sink one by one, as GetRecValue gives
    // them, in the one pass that reads them; none is kept, the set has no
    // query open afterwards and nothing may be written meanwhile. Reading
    // ends early when sink answers false. 1, or 0 with the error text.
    int ReadRows(const QString &sql, int bKanma, const std::function<bool(const QStringList &row)> &sink);
    bool IsOpenRS() const { return m_set != nullptr; }

    int GetRecCount(long *plRecCnt);
    int GetFldCount(short *psFieldCnt);

    int AddRec();
    int EditRec();
    int UpdateRec();
    int DeleteRec();
    int CancelRec();

    int FindRec(long nFindType, const QString &csFilter);
    int FindFirstRec(const QString &csFilter);
    int FindLastRec(const QString &csFilter);
    int FindNextRec(const QString &csFilter);
    int FindPrevRec(const QString &csFilter);
    int MoveRec(long lRows);
    int MoveFirstRec();
    int MoveLastRec();
    int MoveNextRec();
    int MovePrevRec();
    int IsBOFRec(); // 1 away from the beginning
    int IsEOFRec(); // 1 away from the end

    int GetValue(const QString &name, hrb::dao::Variant *pValue);
    int GetValue(int index, hrb::dao::Variant *pValue);
    int SetValue(const QString &name, const hrb::dao::Variant &value);
    int SetValue(int index, const hrb::dao::Variant &value);
    int GetFieldName(int index, QString *pName);

    // Rows and columns as texts. A long selects a record, an int a field.
    int GetRecValue(long lRecIndex, QStringList *pArray, int bKanma);
    int GetRecValue(int nFieldIndex, QStringList *pArray, int bKanma);
    int AddRecValue(QStringList *pArray, int bWithFirst);
    int UpdateRecValue(long lRecIndex, QStringList *pArray, int bWithFirst);
    int UpdateRecValue(int nFieldIndex, QStringList *pArray);
    int DeleteRecValue(long lRecIndex);
    int GetCtrlValue(QList<unsigned int> *pArray);
    int SortRecValue(int nFieldIndex, const QString &csSourceSQL, const QString &csTargetSQL);

    // Start-up check and compaction.
    int InitDB();
    // Why the last InitDB failed, for the caller's message.
    const hrb::db::StartupReport &LastStartupReport() const { return m_startupReport; }
    int CompactDB(const QString *csNewDBFileName);
    int CompactDB(const QString *csOldDBFileName, const QString *csNewDBFileName, const QString *csPassword);
    int ChgPassword(const QString *csNewPassword, const QString *OldPassword);

    // Tables.
    int GetTableInfo(const char *name);
    int CreateTable(const char *name);
    int CreateField(const char *name, short nType, long lSize, long lAttributes);
    int CreateIndex(const CDaoIndexInfo *pIndexInfo);
    int AddTable();
    int OpenTable(const char *name);
    int CloseTable();

    char *GetErrorMsg() { return m_pszErrorMsg.data(); }
    // The last failure was for want of memory, not the file's fault.
    bool OutOfMemory() const { return hrb::db::isOutOfMemory(m_pszErrorMsg); }
    // Why the last read of ReadRows failed (hrb::dao::ErrorCode); 0 when the
    // engine gave no code.
    int LastReadCode() const { return m_lastReadCode; }

    CHrbDaoDB *m_pDaoDB = nullptr;

private:
    void SetError(const QString &text);
    int Fail(const hrb::dao::Result &r);
    int CopyDbError();
    int CopyTableError();
    bool RequireDB();
    // The database is open, opened again on its file where it was closed.
    bool RequireReadableDB();
    bool RequireTable();
    // A field's name or an index's definition is given; else the error text
    // says the field information is missing.
    bool RequireDefinition(const void *definition);
    bool RequireOpen();
    // A change of the current row, when the set allows it; else refused is the error text.
    int ChangeRow(bool (hrb::dao::Dynaset::*allowed)() const, const QString &refused,
        hrb::dao::Result (hrb::dao::Dynaset::*change)());
    int Move(hrb::dao::Result (hrb::dao::Dynaset::*move)());
    // index is below count; else the error text says the record is wrong.
    bool RequireIndex(long index, long count);
    // The record exists in the open set; else the error text says so.
    bool RequireRecord(long lRecIndex);
    // The field exists in the open set, and count holds its number of rows.
    bool RequireColumn(int nFieldIndex, long &count);
    int OpenOnDemand(const QString &file, const char *password);
    // Makes a new data file, encrypted with key, in the Japanese collating order.
    int CreateDataFile(const QString &file, const QString &key);
    int ChgType(short nType, hrb::dao::Variant &value, const QString &cStr);
    int WriteFields(const QStringList &texts, int firstField, bool skipEmpty);

    hrb::db::ErrorBuffer m_pszErrorMsg {};
    CHrbDaoTable *m_pDaoTable = nullptr;
    bool m_ownsDB = true;
    std::unique_ptr<hrb::dao::Dynaset> m_set;
    hrb::db::StartupReport m_startupReport;
    int m_lastReadCode = 0;
};
