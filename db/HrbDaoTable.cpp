/*
 * Builds and opens table definitions on the data file bound with Bind. CreateTable starts a
 * definition in m_def by name, CreateFieldTblDef and CreateIndexTblDef add to it or
 * DeleteFieldTblDef and DeleteIndexTblDef take from it, and AddTable appends it through the bound
 * database's connection; OpenTable opens an existing table instead. Each operation except
 * CloseTable runs inside hrb::db::guarded, returns 1 or 0, and leaves its failure text in
 * m_pszErrorMsg for GetErrorMsg.
 */
#include "db/HrbDaoTable.h"

#include "db/HrbDaoDB.h"

#include "platform/dao/Connection.h"

using hrb::dao::Result;

namespace {

Result notOpen()
{
    return Result::failure(QStringLiteral("データベースが開かれていません。"));
}

} // namespace

// Turns a Result into 1 or 0, copying the engine's text into the error buffer on failure.
int CHrbDaoTable::Check(const Result &r)
{
    if (!r) {
        hrb::db::setErrorText(m_pszErrorMsg, r.text());
        return 0;
    }
    return 1;
}

// Only tests the pointer for null, never reads through it.
bool CHrbDaoTable::Given(const void *argument, const QString &wrong)
{
    if (!argument)
        hrb::db::setErrorText(m_pszErrorMsg, wrong);
    return argument != nullptr;
}

// Needs both a bound CHrbDaoDB and its live connection: a bound but closed database fails with the
// same text as none bound.
bool CHrbDaoTable::Connected()
{
    if (m_db && m_db->connection())
        return true;
    Check(notOpen());
    return false;
}

int CHrbDaoTable::CreateTable(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(name, QStringLiteral("テーブル名が不正です")))
            return 0;
        if (!Connected())
            return 0;
        // Begins the definition in memory only; nothing reaches the file until AddTable.
        m_def.start(QString::fromUtf8(name));
        return 1;
    });
}

int CHrbDaoTable::CreateFieldTblDef(const char *name, short nType, long lSize, long lAttributes)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(name, QStringLiteral("フィールド名が不正です")))
            return 0;
        hrb::dao::FieldInfo f;
        f.name = QString::fromUtf8(name);
        f.type = nType;
        f.size = lSize;
        f.attributes = lAttributes;
        // Only Text and Memo fields accept empty strings; any other type gets false.
        f.allowZeroLength
            = nType == short(hrb::dao::FieldType::Text) || nType == short(hrb::dao::FieldType::Memo);
        return Check(m_def.addField(f));
    });
}

int CHrbDaoTable::CreateFieldTblDef(const hrb::dao::FieldInfo *pFieldInfo)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(pFieldInfo, QStringLiteral("フィールド情報が不正です")))
            return 0;
        return Check(m_def.addField(*pFieldInfo));
    });
}

int CHrbDaoTable::CreateIndexTblDef(const hrb::dao::IndexInfo *pIndexInfo)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(pIndexInfo, QStringLiteral("インデックス情報が不正です")))
            return 0;
        return Check(m_def.addIndex(*pIndexInfo));
    });
}

int CHrbDaoTable::AddTable()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Connected())
            return 0;
        return Check(m_def.append(*m_db->connection()));
    });
}

int CHrbDaoTable::DeleteFieldTblDef(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(name, QStringLiteral("フィールド情報が不正です")))
            return 0;
        return Check(m_def.removeField(QString::fromUtf8(name)));
    });
}

int CHrbDaoTable::DeleteFieldTblDef(int index)
{
    // No range check here: an out-of-range index is left to removeField, whose Result text becomes
    // the error.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int { return Check(m_def.removeField(index)); });
}

int CHrbDaoTable::DeleteIndexTblDef(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Given(name, QStringLiteral("インデックス名称が不正です")))
            return 0;
        return Check(m_def.removeIndex(QString::fromUtf8(name)));
    });
}

int CHrbDaoTable::DeleteIndexTblDef(int index)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int { return Check(m_def.removeIndex(index)); });
}

int CHrbDaoTable::OpenTable(const char *name)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!Connected())
            return 0;
        // A null name goes on as an empty name, so its failure text comes from openExisting.
        return Check(m_def.openExisting(*m_db->connection(), QString::fromUtf8(name ? name : "")));
    });
}

int CHrbDaoTable::CloseTable()
{
    // Needs no connection, so it always returns 1 and runs outside guarded.
    m_def.close();
    return 1;
}
