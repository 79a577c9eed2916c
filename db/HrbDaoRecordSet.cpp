/*
 * Reads and changes records for CHrbDaoRecordSet. It holds a CHrbDaoDB for the file, a
 * CHrbDaoTable bound to it, and at most one Dynaset in m_set. Opening goes through OpenOnDemand,
 * which opens the file or creates it when missing, then binds the table. Record operations pass
 * RequireOpen first, which drops a set whose connection handle no longer matches the database's.
 * Reads reopen a closed database by its stored name. Failures of the database or table are copied
 * into this object's own buffer.
 */
#include "db/HrbDaoRecordSet.h"

#include "db/HrbCnvType.h"
#include "db/HrbDaoTable.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/dao/GuardedVfs.h"
#include "platform/files/FileOps.h"

using hrb::dao::Dynaset;
using hrb::dao::FindType;
using hrb::dao::Result;
using hrb::dao::Variant;

namespace {

const QString kNoDatabase = QStringLiteral("データベース情報がありません");
const QString kNoRecords = QStringLiteral("レコード情報がありません");
// This is the locale given to every file created here; orderOf maps its 0x0411 part to
// JapaneseOrder.
const QString kJapaneseLocale = QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0");
// This matches the database's encryption bit, so CreateKeyed applies the key on each creation made
// from here.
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

// Shares owner's database without owning it: the destructor and CloseDB leave it open and
// undeleted. owner must outlive this object.
CHrbDaoRecordSet::CHrbDaoRecordSet(CHrbDaoRecordSet &owner)
    : m_pDaoDB(owner.m_pDaoDB)
    , m_pDaoTable(new CHrbDaoTable)
    , m_ownsDB(false)
{
    m_pDaoTable->Bind(m_pDaoDB);
}

// Releases the set first, then the table, then the database, and the database only when this
// object owns it, because the set and table are built on it.
CHrbDaoRecordSet::~CHrbDaoRecordSet()
{
    m_set.reset();
    delete m_pDaoTable;
    if (m_ownsDB)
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

// Returns 1 for success. A failure returns 0 and records the out-of-memory text from hrb::db or
// else the engine's text.
int CHrbDaoRecordSet::Fail(const Result &r)
{
    if (r)
        return 1;
    if (r.code() == hrb::dao::OutOfMemory)
        hrb::db::setOutOfMemory(m_pszErrorMsg);
    else
        SetError(r.text());
    return 0;
}

// Both copy helpers return 0, so a caller can fail with the inner object's text in a single
// return.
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

bool CHrbDaoRecordSet::RequireDB()
{
    if (!m_pDaoDB) {
        SetError(kNoDatabase);
        return false;
    }
    return true;
}

// True for an open database, or for one that OpenOnDemand reopens by its stored name with its
// stored password, which may create the file. An empty name gives false.
bool CHrbDaoRecordSet::RequireReadableDB()
{
    if (!RequireDB())
        return false;
    // A database closed meanwhile opens again on the file it had.
    if (m_pDaoDB->IsOpen())
        return true;
    return !m_pDaoDB->GetDBFileName().isEmpty() && OpenOnDemand(m_pDaoDB->GetDBFileName(), nullptr);
}

// A database closed and reopened between calls has a new connection handle, so a set opened on the
// old handle fails the comparison and is released before use.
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
    // When the database is already open, OpenDB returns 1 for the same file and fails for another.
    // An existing file is opened shared, and a missing one is created. Each success rebinds the
    // table to the current connection.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        const QByteArray name = file.toUtf8();
        if (m_pDaoDB->IsOpen()) {
            if (!m_pDaoDB->OpenDB(name.constData(), password))
                return CopyDbError();
        } else if (FindFile(name.constData())) {
            if (!m_pDaoDB->OpenDB(name.constData(), password))
                return CopyDbError();
        } else {
            // A missing file is made, encrypted with the password it will be
            // opened with.
            const QString key = password ? QString::fromUtf8(password) : m_pDaoDB->GetPassword();
            if (!CreateDataFile(file, key))
                return CopyDbError();
        }
        m_pDaoTable->Bind(m_pDaoDB);
        return 1;
    });
}

int CHrbDaoRecordSet::CreateDataFile(const QString &file, const QString &key)
{
    return m_pDaoDB->CreateKeyed(file, kJapaneseLocale, EncryptOption, key);
}

// A null file returns 0 without error text; a null password means the database's stored one.
int CHrbDaoRecordSet::OpenDB(const char *dbFile, const char *password)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        if (!dbFile)
            return 0;
        return OpenOnDemand(QString::fromUtf8(dbFile), password);
    });
}

int CHrbDaoRecordSet::OpenDB()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        if (m_pDaoDB->GetDBFileName().isEmpty())
            return 0;
        return OpenOnDemand(m_pDaoDB->GetDBFileName(), nullptr);
    });
}

// Drops the set in every case but closes only an owned database. A set that shares an owner's
// database returns 1 and leaves it open.
int CHrbDaoRecordSet::CloseDB()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        m_set.reset();
        if (!m_ownsDB)
            return 1;
        if (!m_pDaoDB->CloseDB())
            return CopyDbError();
        return 1;
    });
}

int CHrbDaoRecordSet::FindFile(const char *path)
{
    return path && hrb::files::exists(QString::fromUtf8(path)) ? 1 : 0;
}

// ---- The record set ----

int CHrbDaoRecordSet::OpenRS(const QString &sql)
{
    // Drops the previous set before the query runs; the result follows r as Dynaset::open filled
    // it in.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireReadableDB())
            return 0;
        m_set.reset();
        Result r = Result::success();
        m_set = hrb::dao::Dynaset::open(*m_pDaoDB->connection(), sql, &r);
        return Fail(r);
    });
}

// Streams rows without keeping a set. Each row's values are moved into texts in one reused list,
// and sink's return value is what the row callback gives readEach. m_lastReadCode is reset first
// and set only on failure. Because m_set is dropped, record calls after this fail until OpenRS
// runs.
int CHrbDaoRecordSet::ReadRows(
    const QString &sql, int bKanma, const std::function<bool(const QStringList &row)> &sink)
{
    m_lastReadCode = 0;
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireReadableDB())
            return 0;
        m_set.reset();
        QStringList texts;
        const hrb::dao::RefusedReads refused;
        const hrb::dao::Result read = hrb::dao::Dynaset::readEach(
            *m_pDaoDB->connection(), sql, [&](std::vector<hrb::dao::Variant> &row) {
                texts.clear();
                texts.reserve(qsizetype(row.size()));
                for (hrb::dao::Variant &value : row)
                    texts.append(CHrbCnvType::strVARIANT(std::move(value), bKanma));
                return sink(texts);
            });
        if (!read) {
            // The engine's own code, before anything else runs on the handle;
            // a page the system refused to read it calls damaged.
            const int code = m_pDaoDB->connection()->errorCode();
            m_lastReadCode = code == hrb::dao::Damaged && refused.any() ? hrb::dao::IoError : code;
        }
        return Fail(read);
    });
}

int CHrbDaoRecordSet::CloseRS()
{
    m_set.reset();
    return 1;
}

// An empty set leaves 0 and returns 1. For a non-empty set the cursor moves to the first row
// before the count is written, so a failed move leaves 0 and returns 0.
int CHrbDaoRecordSet::GetRecCount(long *plRecCnt)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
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
    });
}

int CHrbDaoRecordSet::GetFldCount(short *psFieldCnt)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!psFieldCnt)
            return 0;
        *psFieldCnt = 0;
        if (!RequireOpen())
            return 0;
        *psFieldCnt = short(m_set->fieldCount());
        return 1;
    });
}

// Used by all four row changes. A change that allowed refuses stores the given text and never
// reaches the engine; otherwise the Result of change decides the return through Fail.
int CHrbDaoRecordSet::ChangeRow(
    bool (Dynaset::*allowed)() const, const QString &refused, Result (Dynaset::*change)())
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen())
            return 0;
        if (!(*m_set.*allowed)()) {
            SetError(refused);
            return 0;
        }
        return Fail((*m_set.*change)());
    });
}

int CHrbDaoRecordSet::AddRec()
{
    return ChangeRow(&Dynaset::canAppend, QStringLiteral("レコードの追加が行えません"), &Dynaset::addNew);
}

int CHrbDaoRecordSet::EditRec()
{
    return ChangeRow(&Dynaset::canUpdate, QStringLiteral("レコード編集が行えません"), &Dynaset::edit);
}

int CHrbDaoRecordSet::UpdateRec()
{
    return ChangeRow(&Dynaset::canUpdate, QStringLiteral("レコードの更新が行えません"), &Dynaset::update);
}

int CHrbDaoRecordSet::DeleteRec()
{
    // Rows are deleted from sets over one table only.
    return ChangeRow(
        &Dynaset::canAppend, QStringLiteral("レコードの削除が行えません"), &Dynaset::deleteCurrent);
}

int CHrbDaoRecordSet::CancelRec()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen())
            return 0;
        m_set->cancelUpdate();
        return 1;
    });
}

// Only nFindType 1 to 4 reaches the set. A return of 0 without new error text means nothing
// matched, so the buffer may still hold an older message.
int CHrbDaoRecordSet::FindRec(long nFindType, const QString &csFilter)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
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
    });
}

int CHrbDaoRecordSet::FindFirstRec(const QString &csFilter)
{
    return FindRec(long(FindType::First), csFilter);
}

int CHrbDaoRecordSet::FindLastRec(const QString &csFilter)
{
    return FindRec(long(FindType::Last), csFilter);
}

int CHrbDaoRecordSet::FindNextRec(const QString &csFilter)
{
    return FindRec(long(FindType::Next), csFilter);
}

int CHrbDaoRecordSet::FindPrevRec(const QString &csFilter)
{
    return FindRec(long(FindType::Previous), csFilter);
}

// Moves lRows relative to the current row. Move below does the same for the four fixed moves
// through a member pointer.
int CHrbDaoRecordSet::MoveRec(long lRows)
{
    return hrb::db::guarded(
        m_pszErrorMsg, [&]() -> int { return RequireOpen() ? Fail(m_set->move(lRows)) : 0; });
}

int CHrbDaoRecordSet::Move(Result (Dynaset::*move)())
{
    return hrb::db::guarded(
        m_pszErrorMsg, [&]() -> int { return RequireOpen() ? Fail((*m_set.*move)()) : 0; });
}

int CHrbDaoRecordSet::MoveFirstRec()
{
    return Move(&Dynaset::moveFirst);
}

int CHrbDaoRecordSet::MoveLastRec()
{
    return Move(&Dynaset::moveLast);
}

int CHrbDaoRecordSet::MoveNextRec()
{
    return Move(&Dynaset::moveNext);
}

int CHrbDaoRecordSet::MovePrevRec()
{
    return Move(&Dynaset::movePrevious);
}

int CHrbDaoRecordSet::IsBOFRec()
{
    return RequireOpen() && !m_set->isBOF() ? 1 : 0;
}

int CHrbDaoRecordSet::IsEOFRec()
{
    return RequireOpen() && !m_set->isEOF() ? 1 : 0;
}

// Looks the name up with fieldIndex and reuses the index overload, so both paths report errors the
// same way.
int CHrbDaoRecordSet::GetValue(const QString &name, Variant *pValue)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen())
            return 0;
        return GetValue(m_set->fieldIndex(name), pValue);
    });
}

// A null pValue returns 0 without error text.
int CHrbDaoRecordSet::GetValue(int index, Variant *pValue)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen() || !pValue)
            return 0;
        return Fail(m_set->value(index, pValue));
    });
}

int CHrbDaoRecordSet::SetValue(const QString &name, const Variant &value)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen())
            return 0;
        return SetValue(m_set->fieldIndex(name), value);
    });
}

int CHrbDaoRecordSet::SetValue(int index, const Variant &value)
{
    return hrb::db::guarded(
        m_pszErrorMsg, [&]() -> int { return RequireOpen() ? Fail(m_set->setValue(index, value)) : 0; });
}

// Checks the range here, so an out-of-range index gets a fixed message instead of reaching
// field().
int CHrbDaoRecordSet::GetFieldName(int index, QString *pName)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireOpen() || !pName)
            return 0;
        if (index < 0 || index >= m_set->fieldCount()) {
            SetError(QStringLiteral("このコレクションには項目がありません。"));
            return 0;
        }
        *pName = m_set->field(index).name;
        return 1;
    });
}

// ---- Compaction and password ----

int CHrbDaoRecordSet::CompactDB(const QString *csNewDBFileName)
{
    // Drops the set first, because the database closes its file for compaction.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        if (!csNewDBFileName)
            return 0;
        m_set.reset();
        return m_pDaoDB->CompactDB(*csNewDBFileName) ? 1 : CopyDbError();
    });
}

int CHrbDaoRecordSet::CompactDB(
    const QString *csOldDBFileName, const QString *csNewDBFileName, const QString *csPassword)
{
    // Drops the set only when the old file is this database's own name as exact text, the same
    // test the database uses to decide whether to close.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        if (!csOldDBFileName || !csNewDBFileName || !csPassword)
            return 0;
        if (*csOldDBFileName == m_pDaoDB->GetDBFileName())
            m_set.reset();
        return m_pDaoDB->CompactDB(*csOldDBFileName, *csNewDBFileName, *csPassword) ? 1 : CopyDbError();
    });
}

int CHrbDaoRecordSet::ChgPassword(const QString *csNewPassword, const QString *OldPassword)
{
    // Drops the set first, because the password change closes and reopens the database.
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireDB())
            return 0;
        if (!csNewPassword || !OldPassword)
            return 0;
        m_set.reset();
        return m_pDaoDB->ChgPassword(*csNewPassword, *OldPassword) ? 1 : CopyDbError();
    });
}
