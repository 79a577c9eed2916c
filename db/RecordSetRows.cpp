// Rows and columns of a record set as texts, and the text-to-value rules.

#include "db/HrbCnvType.h"
#include "db/HrbDaoRecordSet.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/dao/Storage.h"

#include <cfloat>
#include <cmath>

using hrb::dao::FieldType;
using hrb::dao::Result;
using hrb::dao::Variant;

namespace {

// Converts between a record set's rows and lists of texts. Reads give one text per field of a
// record, or one per record of a field. Writes parse each text into a Variant of the field's type
// through ChgType before SetValue. Writes are staged with AddRec or EditRec and committed with
// UpdateRec, and cancelUpdate is called when any step fails. Indexes are checked before the cursor
// moves. Every int-returning method runs inside guarded with m_pszErrorMsg. A failure sets one of
// the messages below and returns 0; an empty set sets kNoData yet returns 1.
const QString kBadRecord = QStringLiteral("指定されたレコードに誤りがあります");
const QString kNoData = QStringLiteral("対象データがありません");
const QString kTypeMismatch = QStringLiteral("型が一致しません。");
const QString kOverflow = QStringLiteral("オーバーフローしました。");
const QString kTooFewTexts = QStringLiteral("書き込むデータの数がフィールドの数より少なくなっています");

} // namespace

// Parses cStr by the field type nType into value and returns 1. On failure it sets an error and
// returns 0, leaving value as it was. An empty text gives a null Variant for every type, so an
// empty cell clears its field.
int CHrbDaoRecordSet::ChgType(short nType, Variant &value, const QString &cStr)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (cStr.isEmpty()) {
            value = Variant();
            return 1;
        }
        // Shared by the three integer types: Byte texts use parseByte, the others parseInteger,
        // and the range check runs in 64 bits before make narrows. Example: an Integer text that
        // parses to 40000 is above 32767, so kOverflow is set. A failed integer parse that still
        // reads as a real number counts as overflow, anything else as a type mismatch.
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
                // The magnitude is checked on the double, so a Single given 1e39 reports kOverflow
                // instead of being narrowed to a float.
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
            // paren >= 1, so a text that starts with "(" is parsed whole. Example: "2002/08/16
            // (金)" has paren 11, leaves "2002/08/16 ", and trimming gives "2002/08/16".
            if (paren >= 1)
                text = text.left(paren);
            hrb::DateTime dt;
            if (!dt.parseDateTime(text.trimmed())) {
                SetError(kTypeMismatch);
                return 0;
            }
            // A time of day that the text gives is kept (the creation time of
            // a VERSIONMANAGE row); the cards' dates carry none.
            value = Variant::date(dt);
            return 1;
        }
        default:
            value = Variant::string(cStr);
            return 1;
        }
    });
}

// Writes texts[k] into field firstField + k and stops at whichever runs out first, so extra texts
// are ignored and later fields stay untouched. With skipEmpty, an empty text leaves its field as
// it is. It returns 0 at the first failure with earlier fields already set, and the callers then
// cancel the edit.
int CHrbDaoRecordSet::WriteFields(const QStringList &texts, int firstField, bool skipEmpty)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        const int fields = m_set->fieldCount();
        for (int f = firstField, k = 0; f < fields && k < texts.size(); ++f, ++k) {
            if (skipEmpty && texts[k].isEmpty())
                continue;
            Variant value;
            if (!ChgType(short(m_set->field(f).type), value, texts[k]) || !SetValue(f, value))
                return 0;
        }
        return 1;
    });
}

bool CHrbDaoRecordSet::RequireIndex(long index, long count)
{
    if (index >= 0 && index < count)
        return true;
    SetError(kBadRecord);
    return false;
}

bool CHrbDaoRecordSet::RequireRecord(long lRecIndex)
{
    long count = 0;
    return GetRecCount(&count) && RequireIndex(lRecIndex, count);
}

// Checks the field index against the field count, then hands back the record count through count
// for the caller's loop.
bool CHrbDaoRecordSet::RequireColumn(int nFieldIndex, long &count)
{
    short fields = 0;
    return GetFldCount(&fields) && RequireIndex(nFieldIndex, fields) && GetRecCount(&count);
}

// Moves the cursor to record lRecIndex and returns one text per field, in field order. A rejected
// index or pointer leaves the list as it was; once both pass, the list is cleared.
int CHrbDaoRecordSet::GetRecValue(long lRecIndex, QStringList *pArray, int bKanma)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireRecord(lRecIndex))
            return 0;
        if (!pArray)
            return 0;
        pArray->clear();
        if (!MoveRec(lRecIndex))
            return 0;
        const int fields = m_set->fieldCount();
        pArray->reserve(fields);
        for (int f = 0; f < fields; ++f) {
            const Variant *value = nullptr;
            if (!Fail(m_set->valueRef(f, &value)))
                return 0;
            pArray->append(CHrbCnvType::strVARIANT(*value, bKanma));
        }
        return 1;
    });
}

// Takes the value at the current record and then calls MoveNextRec, count times. Reading therefore
// starts wherever the cursor stands, since this method does not move to the first record itself.
int CHrbDaoRecordSet::GetRecValue(int nFieldIndex, QStringList *pArray, int bKanma)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        long count = 0;
        if (!RequireColumn(nFieldIndex, count) || !pArray)
            return 0;
        // Emptied also for an empty set, so no stale texts stay behind.
        pArray->clear();
        // An empty set is not a failure: kNoData is left for the caller to read, but 1 is
        // returned.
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
    });
}

// Appends one record. With bWithFirst zero, the first text goes to field 1, so field 0 keeps what
// AddRec gave it. Empty texts are skipped, so their fields keep those values too.
int CHrbDaoRecordSet::AddRecValue(QStringList *pArray, int bWithFirst)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        // A closed set adds nothing, and says so.
        if (!RequireOpen() || !pArray)
            return 0;
        if (!AddRec())
            return 0;
        if (!WriteFields(*pArray, bWithFirst ? 0 : 1, true)) {
            // Drops the staged new record, so a half-written row never reaches UpdateRec.
            m_set->cancelUpdate();
            return 0;
        }
        if (!UpdateRec()) {
            m_set->cancelUpdate();
            return 0;
        }
        return 1;
    });
}

int CHrbDaoRecordSet::UpdateRecValue(long lRecIndex, QStringList *pArray, int bWithFirst)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireRecord(lRecIndex))
            return 0;
        // first is 1 when field 0 is not written. Example: with 5 fields and bWithFirst zero, at
        // least 4 texts are needed.
        const int first = bWithFirst ? 0 : 1;
        // Every field is rewritten: a short list would clear the rest.
        if (!pArray || pArray->size() < m_set->fieldCount() - first) {
            SetError(kTooFewTexts);
            return 0;
        }
        if (!MoveRec(lRecIndex) || !EditRec())
            return 0;
        // skipEmpty is false here, so an empty text nulls its field.
        if (!WriteFields(*pArray, first, false) || !UpdateRec()) {
            m_set->cancelUpdate();
            return 0;
        }
        return 1;
    });
}

int CHrbDaoRecordSet::UpdateRecValue(int nFieldIndex, QStringList *pArray)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        long count = 0;
        if (!RequireColumn(nFieldIndex, count) || !pArray)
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
        // Only min(records, texts) rows are written. With 10 records and 3 texts, the last 7
        // records keep their values.
        const long rows = std::min<long>(count, long(pArray->size()));
        for (long i = 0; i < rows; ++i) {
            Variant value;
            if (!ChgType(type, value, pArray->at(i)) || !EditRec() || !SetValue(nFieldIndex, value)
                || !UpdateRec() || (i + 1 < rows && !MoveNextRec())) {
                // The pending edit is cancelled first; the rollback then undoes the rows already
                // updated.
                m_set->cancelUpdate();
                connection->rollback();
                return 0;
            }
        }
        return Fail(connection->commit());
    });
}

int CHrbDaoRecordSet::DeleteRecValue(long lRecIndex)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!RequireRecord(lRecIndex))
            return 0;
        if (!MoveRec(lRecIndex))
            return 0;
        return DeleteRec();
    });
}

// Returns one number per field of the current record: the leading decimal digits of its text.
// "12abc" gives 12 and "abc" gives 0, and a digit run too long for toUInt also gives 0. Without an
// open set, the list is empty and the call succeeds.
int CHrbDaoRecordSet::GetCtrlValue(QList<unsigned int> *pArray)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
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
    });
}

// Holds every row of csSourceSQL in memory and closes it before opening csTargetSQL. Source row i
// is then written over target record i, first field included. nFieldIndex is checked only against
// the set open on entry.
int CHrbDaoRecordSet::SortRecValue(int nFieldIndex, const QString &csSourceSQL, const QString &csTargetSQL)
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        short fields = 0;
        if (!GetFldCount(&fields) || !RequireIndex(nFieldIndex, fields))
            return 0;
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
    });
}
