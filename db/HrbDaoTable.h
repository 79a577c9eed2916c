#pragma once

#include "db/ErrorText.h"

#include "platform/dao/TableDef.h"

class CHrbDaoDB;

// The table definition a record set owns: a new table defined field by
// field and index by index, then appended to the open data file.
class CHrbDaoTable final
{
public:
    CHrbDaoTable() = default;

    void Bind(CHrbDaoDB *db) { m_db = db; }
    bool IsOpen() const { return m_def.isOpen(); }

    int CreateTable(const char *name);
    int CreateFieldTblDef(const char *name, short nType, long lSize, long lAttributes);
    int CreateFieldTblDef(const hrb::dao::FieldInfo *pFieldInfo);
    int CreateIndexTblDef(const hrb::dao::IndexInfo *pIndexInfo);
    int AddTable();
    int DeleteFieldTblDef(const char *name);
    int DeleteFieldTblDef(int index);
    int DeleteIndexTblDef(const char *name);
    int DeleteIndexTblDef(int index);
    int OpenTable(const char *name);
    int CloseTable();
    char *GetErrorMsg() { return m_pszErrorMsg.data(); }

private:
    int Check(const hrb::dao::Result &r);
    // The argument is there; else wrong is the error text.
    bool Given(const void *argument, const QString &wrong);
    // The bound data file is open; else the error text says it is not.
    bool Connected();

    CHrbDaoDB *m_db = nullptr;
    hrb::dao::TableDef m_def;
    hrb::db::ErrorBuffer m_pszErrorMsg {};
};
