// Table creation through the record set's table definition.

#include "db/HrbDaoRecordSet.h"
#include "db/HrbDaoTable.h"

namespace {

// Forwards table creation and opening to the table-definition object m_pDaoTable. Each call first
// requires that object, and a failed step copies the table's error into the record set's message
// through CopyTableError. Bind gives it the record set's database before CreateTable, AddTable and
// OpenTable. A table is built with CreateTable, then CreateField for each field, optionally
// CreateIndex, then AddTable and CloseTable.
const QString kNoTable = QStringLiteral("テーブル情報がありません");
const QString kNoField = QStringLiteral("フィールド情報がありません");

} // namespace

bool CHrbDaoRecordSet::RequireTable()
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return false;
    }
    return true;
}

// Used for both field names and index definitions: only a null pointer is rejected, with kNoField.
bool CHrbDaoRecordSet::RequireDefinition(const void *definition)
{
    if (!definition) {
        SetError(kNoField);
        return false;
    }
    return true;
}

int CHrbDaoRecordSet::GetTableInfo(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        // A null name is passed on as an empty text; a failure copies the database's own error.
        return m_pDaoDB->GetTableInfo(QString::fromUtf8(name ? name : "")) ? 1 : CopyDbError();
    });
}

int CHrbDaoRecordSet::CreateTable(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable())
            return 0;
        m_pDaoTable->Bind(m_pDaoDB);
        // A table still open from an earlier step is closed first; if that close fails, nothing is
        // created.
        if (m_pDaoTable->IsOpen() && !m_pDaoTable->CloseTable())
            return CopyTableError();
        return m_pDaoTable->CreateTable(name) ? 1 : CopyTableError();
    });
}

int CHrbDaoRecordSet::CreateField(const char *name, short nType, long lSize, long lAttributes)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable() || !RequireDefinition(name))
            return 0;
        return m_pDaoTable->CreateFieldTblDef(name, nType, lSize, lAttributes) ? 1 : CopyTableError();
    });
}

int CHrbDaoRecordSet::CreateIndex(const CDaoIndexInfo *pIndexInfo)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable() || !RequireDefinition(pIndexInfo))
            return 0;
        return m_pDaoTable->CreateIndexTblDef(pIndexInfo) ? 1 : CopyTableError();
    });
}

int CHrbDaoRecordSet::AddTable()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable())
            return 0;
        m_pDaoTable->Bind(m_pDaoDB);
        return m_pDaoTable->AddTable() ? 1 : CopyTableError();
    });
}

int CHrbDaoRecordSet::OpenTable(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable())
            return 0;
        m_pDaoTable->Bind(m_pDaoDB);
        return m_pDaoTable->OpenTable(name) ? 1 : CopyTableError();
    });
}

int CHrbDaoRecordSet::CloseTable()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireTable())
            return 0;
        return m_pDaoTable->CloseTable() ? 1 : CopyTableError();
    });
}
