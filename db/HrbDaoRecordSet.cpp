#include "db/HrbDaoRecordSet.h"

#include "db/HrbCnvType.h"
#include "db/HrbDaoTable.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/dao/Storage.h"
#include "platform/files/FileOps.h"

#include <cfloat>
#include <cmath>

using hrb::dao::FieldType;
using hrb::dao::Result;
using hrb::dao::Variant;

namespace {

const QString kNoDatabase = QStringLiteral("データベース情報がありません");
const QString kNoRecords = QStringLiteral("レコード情報がありません");
const QString kNoTable = QStringLiteral("テーブル情報がありません");
const QString kNoField = QStringLiteral("フィールド情報がありません");
const QString kBadRecord = QStringLiteral("指定されたレコードに誤りがあります");
const QString kNoData = QStringLiteral("対象データがありません");
const QString kTypeMismatch = QStringLiteral("型が一致しません。");
const QString kOverflow = QStringLiteral("オーバーフローしました。");
const QString kTooFewTexts = QStringLiteral("書き込むデータの数がフィールドの数より少なくなっています");
const QString kJapaneseLocale = QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0");
constexpr int EncryptOption = 2;

} // namespace

CHrbDaoRecordSet::CHrbDaoRecordSet()
    : m_pDaoDB(new CHrbDaoDB)
    , m_pDaoTable(new CHrbDaoTable)
{ }

CHrbDaoRecordSet::CHrbDaoRecordSet(const char *dbFile)
    : m_pDaoDB(new CHrbDaoDB(dbFile))
    , m_pDaoTable(new CHrbDaoTable)
{ }

CHrbDaoRecordSet::CHrbDaoRecordSet(const char *dbFile, const char *password)
    : m_pDaoDB(new CHrbDaoDB(dbFile, password))
    , m_pDaoTable(new CHrbDaoTable)
{ }

CHrbDaoRecordSet::~CHrbDaoRecordSet()
{
    m_set.reset();
    delete m_pDaoTable;
    delete m_pDaoDB;
}

int CHrbDaoRecordSet::CreateGenreTable(char *, char *)
{
    return 0;
}

void CHrbDaoRecordSet::SetError(const QString &text)
{
    hrb::db::setErrorText(m_pszErrorMsg, text);
}

int CHrbDaoRecordSet::Fail(const Result &r)
{
    if (r)
        return 1;
    SetError(r.text());
    return 0;
}

int CHrbDaoRecordSet::CopyDbError()
{
    hrb::db::copyErrorText(m_pszErrorMsg, m_pDaoDB->GetErrorMsg());
    return 0;
}

int CHrbDaoRecordSet::CopyTableError()
{
    hrb::db::copyErrorText(m_pszErrorMsg, m_pDaoTable->GetErrorMsg());
    return 0;
}

bool CHrbDaoRecordSet::RequireOpen()
{
    // A set whose database was closed (or reopened) under it is gone.
    if (m_set
        && (!m_pDaoDB || !m_pDaoDB->connection() || m_pDaoDB->connection()->handle() != m_set->handle()))
        m_set.reset();
    if (!m_set) {
        SetError(kNoRecords);
        return false;
    }
    return true;
}

// ---- Opening the data file ----

int CHrbDaoRecordSet::OpenOnDemand(const QString &file, const char *password)
{
    const QByteArray name = file.toUtf8();
    if (m_pDaoDB->IsOpen()) {
        if (!m_pDaoDB->OpenDB(name.constData(), password))
            return CopyDbError();
    } else if (FindFile(name.constData())) {
        if (!m_pDaoDB->OpenDB(name.constData(), password))
            return CopyDbError();
    } else {
        // A missing file is made: encrypted with the password it will be
        // opened with, in the Japanese collating order.
        const QString key = password ? QString::fromUtf8(password) : m_pDaoDB->GetPassword();
        if (!m_pDaoDB->CreateKeyed(file, kJapaneseLocale, EncryptOption, key))
            return CopyDbError();
    }
    m_pDaoTable->Bind(m_pDaoDB);
    return 1;
}

int CHrbDaoRecordSet::OpenDB(const char *dbFile, const char *password)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (!dbFile)
        return 0;
    return OpenOnDemand(QString::fromUtf8(dbFile), password);
}

int CHrbDaoRecordSet::OpenDB()
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (m_pDaoDB->GetDBFileName().isEmpty())
        return 0;
    return OpenOnDemand(m_pDaoDB->GetDBFileName(), nullptr);
}

int CHrbDaoRecordSet::CloseDB()
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    m_set.reset();
    if (!m_pDaoDB->CloseDB())
        return CopyDbError();
    return 1;
}

int CHrbDaoRecordSet::FindFile(const char *path)
{
    return path && hrb::files::exists(QString::fromUtf8(path)) ? 1 : 0;
}

// ---- The record set ----

int CHrbDaoRecordSet::OpenRS(const QString &sql)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (!m_pDaoDB->IsOpen()) {
        if (m_pDaoDB->GetDBFileName().isEmpty())
            return 0;
        if (!OpenOnDemand(m_pDaoDB->GetDBFileName(), nullptr))
            return 0;
    }
    m_set.reset();
    Result r = Result::success();
    m_set = hrb::dao::Dynaset::open(*m_pDaoDB->connection(), sql, &r);
    return Fail(r);
}

int CHrbDaoRecordSet::CloseRS()
{
    m_set.reset();
    return 1;
}

int CHrbDaoRecordSet::GetRecCount(long *plRecCnt)
{
    if (!plRecCnt)
        return 0;
    *plRecCnt = 0;
    if (!RequireOpen())
        return 0;
    // Membership is known exactly; no walk is needed to count it.
    const long n = m_set->recordCount();
    if (n < 1)
        return 1;
    if (!MoveFirstRec())
        return 0;
    *plRecCnt = n;
    return 1;
}

int CHrbDaoRecordSet::GetFldCount(short *psFieldCnt)
{
    if (!psFieldCnt)
        return 0;
    *psFieldCnt = 0;
    if (!RequireOpen())
        return 0;
    *psFieldCnt = short(m_set->fieldCount());
    return 1;
}

int CHrbDaoRecordSet::AddRec()
{
    if (!RequireOpen())
        return 0;
    if (!m_set->canAppend()) {
        SetError(QStringLiteral("レコードの追加が行えません"));
        return 0;
    }
    return Fail(m_set->addNew());
}

int CHrbDaoRecordSet::EditRec()
{
    if (!RequireOpen())
        return 0;
    if (!m_set->canUpdate()) {
        SetError(QStringLiteral("レコード編集が行えません"));
        return 0;
    }
    return Fail(m_set->edit());
}

int CHrbDaoRecordSet::UpdateRec()
{
    if (!RequireOpen())
        return 0;
    if (!m_set->canUpdate()) {
        SetError(QStringLiteral("レコードの更新が行えません"));
        return 0;
    }
    return Fail(m_set->update());
}

int CHrbDaoRecordSet::DeleteRec()
{
    if (!RequireOpen())
        return 0;
    // Rows are deleted from sets over one table only.
    if (!m_set->canAppend()) {
        SetError(QStringLiteral("レコードの削除が行えません"));
        return 0;
    }
    return Fail(m_set->deleteCurrent());
}

int CHrbDaoRecordSet::CancelRec()
{
    if (!RequireOpen())
        return 0;
    m_set->cancelUpdate();
    return 1;
}

int CHrbDaoRecordSet::FindRec(long nFindType, const QString &csFilter)
{
    if (!RequireOpen())
        return 0;
    if (nFindType < 1 || nFindType > 4) {
        SetError(QStringLiteral("検索の種類が正しくありません。"));
        return 0;
    }
    bool found = false;
    if (!Fail(m_set->find(hrb::dao::FindType(nFindType), csFilter, &found)))
        return 0;
    return found ? 1 : 0;
}

int CHrbDaoRecordSet::FindFirstRec(const QString &csFilter)
{
    return FindRec(long(hrb::dao::FindType::First), csFilter);
}

int CHrbDaoRecordSet::FindLastRec(const QString &csFilter)
{
    return FindRec(long(hrb::dao::FindType::Last), csFilter);
}

int CHrbDaoRecordSet::FindNextRec(const QString &csFilter)
{
    return FindRec(long(hrb::dao::FindType::Next), csFilter);
}

int CHrbDaoRecordSet::FindPrevRec(const QString &csFilter)
{
    return FindRec(long(hrb::dao::FindType::Previous), csFilter);
}

int CHrbDaoRecordSet::MoveRec(long lRows)
{
    return RequireOpen() ? Fail(m_set->move(lRows)) : 0;
}

int CHrbDaoRecordSet::MoveFirstRec()
{
    return RequireOpen() ? Fail(m_set->moveFirst()) : 0;
}

int CHrbDaoRecordSet::MoveLastRec()
{
    return RequireOpen() ? Fail(m_set->moveLast()) : 0;
}

int CHrbDaoRecordSet::MoveNextRec()
{
    return RequireOpen() ? Fail(m_set->moveNext()) : 0;
}

int CHrbDaoRecordSet::MovePrevRec()
{
    return RequireOpen() ? Fail(m_set->movePrevious()) : 0;
}

int CHrbDaoRecordSet::IsBOFRec()
{
    return RequireOpen() && !m_set->isBOF() ? 1 : 0;
}

int CHrbDaoRecordSet::IsEOFRec()
{
    return RequireOpen() && !m_set->isEOF() ? 1 : 0;
}

int CHrbDaoRecordSet::GetValue(const QString &name, Variant *pValue)
{
    if (!RequireOpen())
        return 0;
    return GetValue(m_set->fieldIndex(name), pValue);
}

int CHrbDaoRecordSet::GetValue(int index, Variant *pValue)
{
    if (!RequireOpen() || !pValue)
        return 0;
    return Fail(m_set->value(index, pValue));
}

int CHrbDaoRecordSet::SetValue(const QString &name, const Variant &value)
{
    if (!RequireOpen())
        return 0;
    return SetValue(m_set->fieldIndex(name), value);
}

int CHrbDaoRecordSet::SetValue(int index, const Variant &value)
{
    return RequireOpen() ? Fail(m_set->setValue(index, value)) : 0;
}

int CHrbDaoRecordSet::GetFieldName(int index, QString *pName)
{
    if (!RequireOpen() || !pName)
        return 0;
    if (index < 0 || index >= m_set->fieldCount()) {
        SetError(QStringLiteral("このコレクションには項目がありません。"));
        return 0;
    }
    *pName = m_set->field(index).name;
    return 1;
}

// ---- Rows as texts ----

int CHrbDaoRecordSet::ChgType(short nType, Variant &value, const QString &cStr)
{
    if (cStr.isEmpty()) {
        value = Variant();
        return 1;
    }
    auto integral = [&](std::int64_t low, std::int64_t high, auto make) {
        const auto v = FieldType(nType) == FieldType::Byte ? [&]() -> std::optional<std::int64_t> {
            const auto b = hrb::dao::parseByte(cStr);
            return b ? std::optional<std::int64_t>(*b) : std::nullopt;
        }()
            : hrb::dao::parseInteger(cStr);
        if (!v) {
            SetError(hrb::dao::parseReal(cStr) ? kOverflow : kTypeMismatch);
            return 0;
        }
        if (*v < low || *v > high) {
            SetError(kOverflow);
            return 0;
        }
        value = make(*v);
        return 1;
    };
    switch (FieldType(nType)) {
    case FieldType::Boolean:
        if (const auto b = hrb::dao::parseBoolean(cStr)) {
            value = Variant::boolean(*b);
            return 1;
        }
        SetError(kTypeMismatch);
        return 0;
    case FieldType::Byte:
        return integral(0, 255, [](std::int64_t v) { return Variant::byte(int(v)); });
    case FieldType::Integer:
        return integral(-32768, 32767, [](std::int64_t v) { return Variant::i2(int(v)); });
    case FieldType::Long:
        return integral(INT32_MIN, INT32_MAX, [](std::int64_t v) { return Variant::i4(v); });
    case FieldType::Currency:
        if (const auto c = hrb::dao::parseCurrency(cStr)) {
            value = Variant::currency(*c);
            return 1;
        }
        SetError(hrb::dao::parseReal(cStr) ? kOverflow : kTypeMismatch);
        return 0;
    case FieldType::Single:
    case FieldType::Double:
        if (const auto d = hrb::dao::parseReal(cStr)) {
            if (FieldType(nType) == FieldType::Single && std::fabs(*d) > FLT_MAX) {
                SetError(kOverflow);
                return 0;
            }
            value = FieldType(nType) == FieldType::Single ? Variant::r4(float(*d)) : Variant::r8(*d);
            return 1;
        }
        SetError(kTypeMismatch);
        return 0;
    case FieldType::Date: {
        // A weekday after the date, "2002/08/16 (金)" or "2002/08/16(金)",
        // goes; the date itself stays whole.
        QString text = cStr;
        const qsizetype paren = text.indexOf(u'(');
        if (paren >= 1)
            text = text.left(paren);
        hrb::DateTime dt;
        if (!dt.parseDateTime(text.trimmed())) {
            SetError(kTypeMismatch);
            return 0;
        }
        value = Variant::date(hrb::DateTime(dt.year(), dt.month(), dt.day()));
        return 1;
    }
    default:
        value = Variant::string(cStr);
        return 1;
    }
}

int CHrbDaoRecordSet::WriteFields(const QStringList &texts, int firstField, bool skipEmpty)
{
    const int fields = m_set->fieldCount();
    for (int f = firstField, k = 0; f < fields && k < texts.size(); ++f, ++k) {
        if (skipEmpty && texts[k].isEmpty())
            continue;
        Variant value;
        if (!ChgType(short(m_set->field(f).type), value, texts[k]) || !SetValue(f, value))
            return 0;
    }
    return 1;
}

int CHrbDaoRecordSet::GetRecValue(long lRecIndex, QStringList *pArray, int bKanma)
{
    long count = 0;
    if (!GetRecCount(&count))
        return 0;
    if (lRecIndex < 0 || lRecIndex >= count) {
        SetError(kBadRecord);
        return 0;
    }
    if (!pArray)
        return 0;
    pArray->clear();
    if (!MoveRec(lRecIndex))
        return 0;
    const int fields = m_set->fieldCount();
    pArray->reserve(fields);
    for (int f = 0; f < fields; ++f) {
        Variant value;
        if (!GetValue(f, &value))
            return 0;
        pArray->append(CHrbCnvType::strVARIANT(value, bKanma));
    }
    return 1;
}

int CHrbDaoRecordSet::GetRecValue(int nFieldIndex, QStringList *pArray, int bKanma)
{
    short fields = 0;
    if (!GetFldCount(&fields))
        return 0;
    if (nFieldIndex < 0 || nFieldIndex >= fields) {
        SetError(kBadRecord);
        return 0;
    }
    long count = 0;
    if (!GetRecCount(&count) || !pArray)
        return 0;
    // Emptied also for an empty set, so no stale texts stay behind.
    pArray->clear();
    if (count == 0) {
        SetError(kNoData);
        return 1;
    }
    pArray->reserve(count);
    for (long i = 0; i < count; ++i) {
        Variant value;
        if (!GetValue(nFieldIndex, &value))
            return 0;
        pArray->append(CHrbCnvType::strVARIANT(value, bKanma));
        if (!MoveNextRec())
            return 0;
    }
    return 1;
}

int CHrbDaoRecordSet::AddRecValue(QStringList *pArray, int bWithFirst)
{
    // A closed set adds nothing, and says so.
    if (!RequireOpen() || !pArray)
        return 0;
    if (!AddRec())
        return 0;
    if (!WriteFields(*pArray, bWithFirst ? 0 : 1, true)) {
        m_set->cancelUpdate();
        return 0;
    }
    if (!UpdateRec()) {
        m_set->cancelUpdate();
        return 0;
    }
    return 1;
}

int CHrbDaoRecordSet::UpdateRecValue(long lRecIndex, QStringList *pArray, int bWithFirst)
{
    long count = 0;
    if (!GetRecCount(&count))
        return 0;
    if (lRecIndex < 0 || lRecIndex >= count) {
        SetError(kBadRecord);
        return 0;
    }
    const int first = bWithFirst ? 0 : 1;
    // Every field is rewritten: a short list would clear the rest.
    if (!pArray || pArray->size() < m_set->fieldCount() - first) {
        SetError(kTooFewTexts);
        return 0;
    }
    if (!MoveRec(lRecIndex) || !EditRec())
        return 0;
    if (!WriteFields(*pArray, first, false) || !UpdateRec()) {
        m_set->cancelUpdate();
        return 0;
    }
    return 1;
}

int CHrbDaoRecordSet::UpdateRecValue(int nFieldIndex, QStringList *pArray)
{
    short fields = 0;
    if (!GetFldCount(&fields))
        return 0;
    if (nFieldIndex < 0 || nFieldIndex >= fields) {
        SetError(kBadRecord);
        return 0;
    }
    long count = 0;
    if (!GetRecCount(&count) || !pArray)
        return 0;
    if (count == 0) {
        SetError(kNoData);
        return 1;
    }
    const short type = short(m_set->field(nFieldIndex).type);
    hrb::dao::Connection *connection = m_pDaoDB->connection();
    // One transaction: the column is rewritten whole or not at all.
    if (!Fail(connection->begin()))
        return 0;
    const long rows = std::min<long>(count, long(pArray->size()));
    for (long i = 0; i < rows; ++i) {
        Variant value;
        if (!ChgType(type, value, pArray->at(i)) || !EditRec() || !SetValue(nFieldIndex, value)
            || !UpdateRec() || (i + 1 < rows && !MoveNextRec())) {
            m_set->cancelUpdate();
            connection->rollback();
            return 0;
        }
    }
    return Fail(connection->commit());
}

int CHrbDaoRecordSet::DeleteRecValue(long lRecIndex)
{
    long count = 0;
    if (!GetRecCount(&count))
        return 0;
    if (lRecIndex < 0 || lRecIndex >= count) {
        SetError(kBadRecord);
        return 0;
    }
    if (!MoveRec(lRecIndex))
        return 0;
    return DeleteRec();
}

int CHrbDaoRecordSet::GetCtrlValue(QList<unsigned int> *pArray)
{
    if (!pArray)
        return 0;
    pArray->clear();
    if (!m_set)
        return 1;
    for (int f = 0; f < m_set->fieldCount(); ++f) {
        Variant value;
        if (!GetValue(f, &value))
            return 0;
        const QString text = CHrbCnvType::strVARIANT(value, 0);
        qsizetype n = 0;
        while (n < text.size() && text[n].isDigit())
            ++n;
        pArray->append(n == 0 ? 0u : text.left(n).toUInt());
    }
    return 1;
}

int CHrbDaoRecordSet::SortRecValue(int nFieldIndex, const QString &csSourceSQL, const QString &csTargetSQL)
{
    short fields = 0;
    if (!GetFldCount(&fields))
        return 0;
    if (nFieldIndex < 0 || nFieldIndex >= fields) {
        SetError(kBadRecord);
        return 0;
    }
    if (!OpenRS(csSourceSQL))
        return 0;
    long count = 0;
    if (!GetRecCount(&count))
        return 0;
    if (count == 0) {
        SetError(kNoData);
        return 1;
    }
    QList<QStringList> rows;
    for (long i = 0; i < count; ++i) {
        QStringList row;
        GetRecValue(i, &row, 0);
        rows.append(row);
    }
    CloseRS();
    if (!OpenRS(csTargetSQL))
        return 0;
    for (long i = 0; i < rows.size(); ++i)
        UpdateRecValue(i, &rows[i], 1);
    CloseRS();
    return 1;
}

// ---- Compaction and password ----

int CHrbDaoRecordSet::CompactDB(const QString *csNewDBFileName)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (!csNewDBFileName)
        return 0;
    m_set.reset();
    return m_pDaoDB->CompactDB(*csNewDBFileName) ? 1 : CopyDbError();
}

int CHrbDaoRecordSet::CompactDB(
    const QString *csOldDBFileName, const QString *csNewDBFileName, const QString *csPassword)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (!csOldDBFileName || !csNewDBFileName || !csPassword)
        return 0;
    if (*csOldDBFileName == m_pDaoDB->GetDBFileName())
        m_set.reset();
    return m_pDaoDB->CompactDB(*csOldDBFileName, *csNewDBFileName, *csPassword) ? 1 : CopyDbError();
}

int CHrbDaoRecordSet::ChgPassword(const QString *csNewPassword, const QString *OldPassword)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    if (!csNewPassword || !OldPassword)
        return 0;
    m_set.reset();
    return m_pDaoDB->ChgPassword(*csNewPassword, *OldPassword) ? 1 : CopyDbError();
}

// ---- Tables ----

int CHrbDaoRecordSet::GetTableInfo(const char *name)
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return 0;
    }
    return m_pDaoDB->GetTableInfo(QString::fromUtf8(name ? name : "")) ? 1 : CopyDbError();
}

int CHrbDaoRecordSet::CreateTable(const char *name)
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    m_pDaoTable->Bind(m_pDaoDB);
    if (m_pDaoTable->IsOpen() && !m_pDaoTable->CloseTable())
        return CopyTableError();
    return m_pDaoTable->CreateTable(name) ? 1 : CopyTableError();
}

int CHrbDaoRecordSet::CreateField(const char *name, short nType, long lSize, long lAttributes)
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    if (!name) {
        SetError(kNoField);
        return 0;
    }
    return m_pDaoTable->CreateFieldTblDef(name, nType, lSize, lAttributes) ? 1 : CopyTableError();
}

int CHrbDaoRecordSet::CreateIndex(const CDaoIndexInfo *pIndexInfo)
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    if (!pIndexInfo) {
        SetError(kNoField);
        return 0;
    }
    return m_pDaoTable->CreateIndexTblDef(pIndexInfo) ? 1 : CopyTableError();
}

int CHrbDaoRecordSet::AddTable()
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    m_pDaoTable->Bind(m_pDaoDB);
    return m_pDaoTable->AddTable() ? 1 : CopyTableError();
}

int CHrbDaoRecordSet::OpenTable(const char *name)
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    m_pDaoTable->Bind(m_pDaoDB);
    return m_pDaoTable->OpenTable(name) ? 1 : CopyTableError();
}

int CHrbDaoRecordSet::CloseTable()
{
    if (!m_pDaoTable) {
        SetError(kNoTable);
        return 0;
    }
    return m_pDaoTable->CloseTable() ? 1 : CopyTableError();
}
