#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace hrb::postal {

struct PostalHit
{
    QString postalCode; // as the file holds it: seven digits
    QString address; // prefecture, city and town, with any remark in "（…）"
};

enum class DictionaryState { Ready, Missing, Unreadable };

// The national postal-code file (15 columns: local-government code, old and
// new postal code, kana and kanji prefecture, city and town, six flags),
// CP932 as published or UTF-8, read once and indexed so that a search over
// the whole country takes well under a millisecond.
class PostalDictionary final
{
public:
    static QString fileName() { return QStringLiteral("KEN_ALL.CSV"); }

    struct Loaded
    {
        DictionaryState state = DictionaryState::Missing;
        std::shared_ptr<const PostalDictionary> dictionary; // set when Ready
    };

    // Reads and indexes the file now.
    static Loaded load(const QString &path);
    // The one copy of the process; read again only when the file changed.
    static Loaded shared(const QString &path);
    // Nothing when no line has the file's shape.
    static std::shared_ptr<const PostalDictionary> fromBytes(const QByteArray &bytes);

    qsizetype size() const { return qsizetype(m_entries.size()); }

    // Every entry of the seven-digit code, in file order.
    QList<PostalHit> searchPostalCode(QStringView code) const;
    // Entries whose address starts with the key (a partial address); when
    // there are none, the most specific entries whose address the key starts
    // with (a full address with a house number). File order; blanks and
    // full-width letters and digits do not matter.
    QList<PostalHit> searchAddress(QStringView key) const;

private:
    struct Entry
    {
        QString code;
        QString address;
    };

    void addEntry(QString code, QString address);
    void buildIndex();
    QList<PostalHit> hits(QList<int> rows) const;

    std::vector<Entry> m_entries;
    std::vector<QString> m_folded; // matching form of each address, remark cut off
    std::vector<int> m_sorted; // entry indexes ordered by their matching form
    QHash<QString, QList<int>> m_byCode;
    QHash<QString, QList<int>> m_byFolded;
};

} // namespace hrb::postal
