#include "fuzz/Entries.h"

#include "lookup/dic/SearchKeys.h"
#include "platform/postal/PostalDictionary.h"

namespace hrb::fuzz {

// KEN_ALL.CSV as downloaded (or anything else under that name), then the
// card's searches by address and by postal code as typed.
// Input: file bytes, NUL, typed address, NUL, typed postal code.
void fuzzPostalDictionary(QByteArrayView input)
{
    using postal::PostalDictionary;
    const QList<QByteArray> parts = splitInput(input, 3);
    const std::shared_ptr<const PostalDictionary> dict = PostalDictionary::fromBytes(parts[0]);
    if (!dict)
        return;
    const QString typedAddress = QString::fromUtf8(parts[1]);
    const QString typedCode = QString::fromUtf8(parts[2]);
    if (const std::optional<QString> key = dic::addressKey(typedAddress)) {
        for (const postal::PostalHit &hit : dict->searchAddress(*key))
            (void)dic::withoutRemark(hit.address);
    }
    if (const std::optional<QString> key = dic::postalKey(typedCode)) {
        require(key->size() == 7, "a postal key has seven digits");
        for (const postal::PostalHit &hit : dict->searchPostalCode(*key))
            require(hit.postalCode == *key, "a postal-code hit has that code");
    }
    // Every entry is found by its own code.
    for (const postal::PostalHit &hit : dict->searchAddress(QStringLiteral("東京都")))
        require(!dict->searchPostalCode(hit.postalCode).isEmpty(), "an entry is found by its code");
}

} // namespace hrb::fuzz
