/*
 * Parses the national postal-code CSV into entries, joins towns split over several lines, and
 * builds three indexes over them: entry positions by code, by folded address, and sorted by folded
 * address for prefix search. fromBytes parses and then calls buildIndex, which must run after the
 * last addEntry; the searches only read these indexes afterwards. load wraps fromBytes with file
 * checks. shared keeps one loaded copy per absolute path behind a mutex and reloads it when its
 * size or modification time changes.
 */
#include "platform/postal/PostalDictionary.h"

#include "platform/postal/TextFold.h"
#include "platform/text/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace hrb::postal {

namespace {

// Zero-based columns of a 15-column line: the postal code is column 2, and the kanji prefecture,
// city and town are columns 6 to 8.
constexpr int kColumns = 15;
constexpr int kCode = 2;
constexpr int kPrefecture = 6;
constexpr int kCity = 7;
constexpr int kTown = 8;

const QChar kOpen(0xFF08); // （
const QChar kClose(0xFF09); // ）

// One CSV line into fields; quotes may enclose a field and "" is a quote.
void splitCsv(QStringView line, QList<QStringView> &fields, QString &scratch, std::vector<QString> &unquoted)
{
    fields.clear();
    unquoted.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    // The loop runs up to i == n so that a trailing comma still yields an empty last field: "a,,b"
    // gives "a", "", "b", and "a," gives "a", "".
    while (i <= n) {
        if (i < n && line[i] == QLatin1Char('"')) {
            qsizetype j = i + 1;
            qsizetype start = j;
            bool escaped = false;
            while (j < n) {
                if (line[j] == QLatin1Char('"')) {
                    if (j + 1 < n && line[j + 1] == QLatin1Char('"')) {
                        escaped = true;
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            QStringView field = line.mid(start, j - start);
            // Only a field with doubled quotes is copied. The copy is kept in unquoted so the view
            // in fields has text to point at until the next call clears it. Every other field
            // stays a view into the line.
            if (escaped) {
                scratch = field.toString();
                scratch.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                unquoted.push_back(scratch);
                field = unquoted.back();
            }
            fields.append(field);
            // Skip to the next comma.
            while (j < n && line[j] != QLatin1Char(','))
                ++j;
            // Characters between the closing quote and the comma are dropped. An unclosed quote
            // takes the rest of the line as its field.
            i = j + 1;
        } else {
            qsizetype j = line.indexOf(QLatin1Char(','), i);
            if (j < 0)
                j = n;
            fields.append(line.mid(i, j - i));
            i = j + 1;
        }
    }
}

// How many more "（" than "）" a piece of a town holds.
qsizetype openParentheses(QStringView town)
{
    // Counts only one line's piece, and fromBytes adds these up. The result is negative when the
    // piece closes more than it opens.
    return town.count(kOpen) - town.count(kClose);
}

// The file marks a city-wide entry with a phrase that is not a place name.
QString townPart(QString town)
{
    if (town == QStringLiteral("以下に掲載がない場合")
        || town.endsWith(QStringLiteral("の次に番地がくる場合")))
        return QString();
    return town;
}

QString matchingForm(const QString &address)
{
    // The remark in full-width parentheses is cut off before folding, so "丸の内（次のビルを除く）" is matched
    // as "丸の内". An address with no "（" is folded whole.
    const qsizetype cut = address.indexOf(kOpen);
    return foldAddress(cut < 0 ? QStringView(address) : QStringView(address).left(cut));
}

// One cached load per absolute path, with the size and modification time it was read at. A fresh
// slot's state is not Ready, so it is always loaded.
struct CacheSlot
{
    QDateTime modified;
    qint64 size = -1;
    PostalDictionary::Loaded loaded;
};

} // namespace

std::shared_ptr<const PostalDictionary> PostalDictionary::fromBytes(const QByteArray &bytes)
{
    auto dict = std::make_shared<PostalDictionary>();
    const QString text = decodeText(bytes);
    QList<QStringView> fields;
    QString scratch;
    std::vector<QString> unquoted;

    // A town too long for one line continues on the following lines of the
    // same code until its parenthesis closes.
    QString pendingCode, pendingHead, pendingTown;
    // Kept as the lines come: counting over the whole town on every line
    // made a file whose parenthesis never closes take quadratic time.
    qsizetype pendingOpen = 0;
    // Called before each new entry starts and once after the last line, so the final town is not
    // lost.
    auto flush = [&] {
        if (!pendingCode.isEmpty())
            dict->addEntry(pendingCode, pendingHead + townPart(pendingTown));
        pendingCode.clear();
    };

    // Set when any line has 15 fields or more. A non-blank text with no such line is not this file
    // and yields nullptr, which load reports as Unreadable.
    bool shaped = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        splitCsv(line, fields, scratch, unquoted);
        // Lines that are too short are skipped without ending a pending continuation.
        if (fields.size() < kColumns)
            continue;
        shaped = true;
        const QString code = fields[kCode].trimmed().toString();
        const QStringView town = fields[kTown];
        // A line only continues the pending town while its parenthesis is open and the code is the
        // same. Example: "協和（８８－２、" leaves pendingOpen at 1; a next line of that code ending in
        // "）" brings it to 0, so the line after that starts a new entry.
        if (!pendingCode.isEmpty() && pendingOpen > 0 && code == pendingCode) {
            pendingTown += town;
            pendingOpen += openParentheses(town);
            continue;
        }
        flush();
        pendingCode = code;
        // The head comes from the first line only; continuation lines add just their town column.
        pendingHead = fields[kPrefecture].toString() + fields[kCity];
        pendingTown = town.toString();
        pendingOpen = openParentheses(town);
    }
    flush();
    if (!shaped && !text.trimmed().isEmpty())
        return nullptr;
    // buildIndex must run after every entry is added, since its indexes hold positions into
    // m_entries.
    dict->buildIndex();
    return dict;
}

void PostalDictionary::addEntry(QString code, QString address)
{
    m_entries.push_back(Entry { std::move(code), std::move(address) });
}

void PostalDictionary::buildIndex()
{
    const int n = int(m_entries.size());
    m_folded.reserve(n);
    m_sorted.resize(n);
    m_byCode.reserve(n);
    m_byFolded.reserve(n);
    for (int i = 0; i < n; ++i) {
        m_folded.push_back(matchingForm(m_entries[i].address));
        m_byCode[m_entries[i].code].append(i);
        m_byFolded[m_folded[i]].append(i);
        m_sorted[i] = i;
    }
    // Ties keep file order.
    std::stable_sort(
        m_sorted.begin(), m_sorted.end(), [this](int a, int b) { return m_folded[a] < m_folded[b]; });
}

QList<PostalHit> PostalDictionary::hits(QList<int> rows) const
{
    // Sorting positions restores file order, whichever index the rows came from. The rows are
    // taken by value, so the index itself is left unsorted.
    std::sort(rows.begin(), rows.end());
    QList<PostalHit> out;
    out.reserve(rows.size());
    for (int r : rows)
        out.append(PostalHit { m_entries[r].code, m_entries[r].address });
    return out;
}

QList<PostalHit> PostalDictionary::searchPostalCode(QStringView code) const
{
    // An unknown code has no list, and value returns an empty one.
    return hits(m_byCode.value(code.toString()));
}

QList<PostalHit> PostalDictionary::searchAddress(QStringView key) const
{
    // A key that is empty or all blanks answers nothing, rather than matching every entry through
    // the empty prefix.
    const QString folded = foldAddress(key);
    if (folded.isEmpty())
        return {};

    // All forms that start with the key lie together in m_sorted, beginning at the first one not
    // less than the key. The scan stops at the first form that does not start with it.
    auto first = std::lower_bound(m_sorted.begin(), m_sorted.end(), folded,
        [this](int row, const QString &k) { return m_folded[row] < k; });
    QList<int> rows;
    for (auto it = first; it != m_sorted.end() && m_folded[*it].startsWith(folded); ++it)
        rows.append(*it);
    if (!rows.isEmpty())
        return hits(std::move(rows));

    // The fallback cuts the key one character at a time from the end, and the first cut equal to a
    // whole folded address wins, so the longest one is found. Example: "東京都千代田区丸の内１－２－３" shrinks
    // until "東京都千代田区丸の内" matches code 1000005, before the shorter "東京都千代田区" is ever tried.
    for (qsizetype len = folded.size() - 1; len > 0; --len) {
        const auto found = m_byFolded.constFind(folded.left(len));
        if (found != m_byFolded.constEnd())
            return hits(*found);
    }
    return {};
}

PostalDictionary::Loaded PostalDictionary::load(const QString &path)
{
    // Existing files that cannot be opened, fail while being read, or have no line of the right
    // shape are all Unreadable.
    QFile file(path);
    if (!file.exists())
        return { DictionaryState::Missing, nullptr };
    if (!file.open(QIODevice::ReadOnly))
        return { DictionaryState::Unreadable, nullptr };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { DictionaryState::Unreadable, nullptr };
    auto dict = fromBytes(bytes);
    if (!dict)
        return { DictionaryState::Unreadable, nullptr };
    return { DictionaryState::Ready, std::move(dict) };
}

PostalDictionary::Loaded PostalDictionary::shared(const QString &path)
{
    // Function-local statics give one cache for the process. Every lookup and load happens under
    // this mutex.
    static QMutex mutex;
    static QHash<QString, CacheSlot> cache;

    const QFileInfo info(path);
    // Keyed by absolute path, so two spellings of one file share a slot.
    const QString key = info.absoluteFilePath();
    QMutexLocker lock(&mutex);
    // A vanished file drops its slot, so it is read afresh when it appears again.
    if (!info.exists()) {
        cache.remove(key);
        return { DictionaryState::Missing, nullptr };
    }
    CacheSlot &slot = cache[key];
    // A failed load is stored in the slot too, but since it is not Ready it is retried on every
    // call.
    if (slot.loaded.state != DictionaryState::Ready || slot.size != info.size()
        || slot.modified != info.lastModified()) {
        // The load runs under the lock, so concurrent callers wait for it rather than reading the
        // file twice.
        slot.loaded = load(key);
        slot.size = info.size();
        slot.modified = info.lastModified();
    }
    // A later reload replaces the slot's pointer, while dictionaries already handed out stay alive
    // through their shared_ptr.
    return slot.loaded;
}

} // namespace hrb::postal
