/*
 * Looks up postal codes and addresses in the shared postal dictionary and settles on one result.
 * CHrbPostNoData runs an address search and a postal-code search, merges their hits without
 * duplicates and returns the number added. A missing or unreadable dictionary gives a negative
 * count instead. SearchData uses the mode and the DspList setting to take the single hit, report
 * several hits, or pass the list to the installed chooser through ShowList. NothingFoundText turns
 * a zero or negative count into the message to show.
 */
#include "lookup/dic/HrbSearchPostNo.h"

#include "lookup/dic/LookupSettings.h"
#include "lookup/dic/ResultChooser.h"
#include "lookup/dic/SearchKeys.h"
#include "platform/postal/PostalDictionary.h"

#include <QDir>
#include <QSet>

using hrb::postal::DictionaryState;
using hrb::postal::PostalDictionary;
using hrb::postal::PostalHit;

namespace {

// These negative counts cannot occur as hit counts, so NothingFoundText can tell them apart from
// zero hits.
constexpr long kNoDictionary = -15;
constexpr long kUnreadableDictionary = -9;

// Appends hits not yet listed; the number appended.
long appendNew(
    const QList<PostalHit> &hits, QStringList &postNos, QStringList &addresses, QSet<QString> &listed)
{
    long added = 0;
    for (const PostalHit &hit : hits) {
        const QString address = hrb::dic::withoutRemark(hit.address);
        // Code and address are joined with 0x1F, so the pairs ("1", "23") and ("12", "3") stay
        // distinct.
        const QString pair = hit.postalCode + QChar(0x1F) + address;
        if (listed.contains(pair))
            continue;
        listed.insert(pair);
        postNos.append(hit.postalCode);
        addresses.append(address);
        ++added;
    }
    return added;
}

} // namespace

QString CHrbSearchPostNo::NothingFoundText(long count)
{
    const QString file = QDir(hrb::dic::dataFolder()).filePath(PostalDictionary::fileName());
    switch (count) {
    case kNoDictionary:
        return QStringLiteral(
            "郵便番号の辞書 %1 がありません。\n"
            "日本郵便の郵便番号データ（全国一括）を展開した %2 を、次のフォルダに置いてください。\n%3")
            .arg(PostalDictionary::fileName(), PostalDictionary::fileName(),
                QDir::toNativeSeparators(hrb::dic::dataFolder()));
    case kUnreadableDictionary:
        return QStringLiteral("郵便番号の辞書 %1 を読み込めませんでした。")
            .arg(QDir::toNativeSeparators(file));
    default:
        return QStringLiteral("該当する住所は見つかりませんでした。");
    }
}

CHrbSearchPostNo::CHrbSearchPostNo() = default;

// A non-zero bList selects mode 1, in which a list may be shown. Zero selects mode 2, in which
// several hits are reported without a list.
CHrbSearchPostNo::CHrbSearchPostNo(int bList)
    : m_mode(bList ? 1 : 2)
{ }

CHrbSearchPostNo::~CHrbSearchPostNo() = default;

long CHrbSearchPostNo::SearchData(QString &postNo, QString &address, long &count)
{
    if (postNo.isEmpty() && address.isEmpty())
        return -6;
    const int dspList = hrb::dic::readResultSettings(hrb::dic::iniPath()).dspList;

    m_postNos.clear();
    m_addresses.clear();
    // Both lists are cleared first, so earlier results never merge into this search. A negative
    // count returns 0 but keeps the error code in count for NothingFoundText.
    count = CHrbPostNoData(postNo, address, 0).GetRecordCount(m_postNos, m_addresses);
    if (count <= 0)
        return 0;

    // In mode 2, several hits return -3 and leave postNo and address as typed. In mode 1 the list
    // is shown for several hits, and also for a single hit when DspList is 1.
    if (m_mode == 2) {
        if (count > 1)
            return -3;
    } else if (count > 1 || dspList == 1) {
        return ShowList(postNo, address);
    }
    postNo = m_postNos.first();
    address = m_addresses.first();
    return 0;
}

long CHrbSearchPostNo::ShowList(QString &postNo, QString &address)
{
    hrb::dic::SearchResultList list;
    list.form = hrb::dic::SearchResultList::Form::Postal;
    list.keys = m_postNos;
    list.addresses = m_addresses;
    const int chosen = hrb::dic::chooseResult(list);
    // A cancelled choice returns -4 and leaves both inputs unchanged.
    if (chosen < 0)
        return -4;
    postNo = m_postNos.at(chosen);
    address = m_addresses.at(chosen);
    return 0;
}

CHrbPostNoData::CHrbPostNoData(QString postNo, QString address, long /*reserved*/)
    : m_postNo(std::move(postNo))
    , m_address(std::move(address))
{ }

long CHrbPostNoData::GetRecordCount(QStringList &postNos, QStringList &addresses)
{
    const auto loaded
        = PostalDictionary::shared(QDir(hrb::dic::dataFolder()).filePath(PostalDictionary::fileName()));
    switch (loaded.state) {
    case DictionaryState::Missing:
        return kNoDictionary;
    case DictionaryState::Unreadable:
        return kUnreadableDictionary;
    case DictionaryState::Ready:
        break;
    }
    const PostalDictionary &dict = *loaded.dictionary;

    QSet<QString> listed;
    // Pairs already in the lists count as listed. SearchData passes cleared lists, so for it this
    // set starts empty.
    for (int i = 0; i < postNos.size() && i < addresses.size(); ++i)
        listed.insert(postNos.at(i) + QChar(0x1F) + addresses.at(i));

    // Each search on its own; a key that cannot be searched adds nothing.
    using Find = QList<PostalHit> (PostalDictionary::*)(QStringView) const;
    auto search = [&](const QString &typed, std::optional<QString> (*keyOf)(QStringView), Find find) -> long {
        const std::optional<QString> key = keyOf(typed);
        if (!key)
            return 0;
        // A key function that returns nothing means the typed text cannot be searched, so that
        // search adds 0 hits.
        return appendNew((dict.*find)(*key), postNos, addresses, listed);
    };

    long count = 0;
    // The address search runs first, so its hits come first. A hit found by both searches is
    // listed once, in its address-search position.
    if (!m_address.isEmpty())
        count = search(m_address, hrb::dic::addressKey, &PostalDictionary::searchAddress);
    if (!m_postNo.isEmpty())
        count += search(m_postNo, hrb::dic::postalKey, &PostalDictionary::searchPostalCode);
    return count;
}
