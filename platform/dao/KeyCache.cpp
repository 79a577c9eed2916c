/*
 * Derives SQLCipher-style page keys from a passphrase and a file's salt with PBKDF2-HMAC-SHA1.
 * Each derived key is kept for the life of the process and can be wrapped as the hex blob literal
 * the engine takes in place of a passphrase. PageSignature works from such a key: its constructor
 * draws the HMAC key once, and both signs and sign go through macOf. macOf covers a page's bytes
 * up to the end of its IV, plus the page number. signsFirstPage chains the two, taking the salt
 * from the page it checks.
 */
#include "platform/dao/KeyCache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <vector>

namespace hrb::dao::keys {

namespace {

// SQLCipher 3 defaults: PBKDF2-HMAC-SHA1, 64000 rounds, 256-bit key.
constexpr int KdfIterations = 64000;
constexpr int KeySize = 32;
// The reserved tail starts with the 16-byte IV, and the 20-byte SHA1 MAC follows it; the remaining
// 12 bytes are not touched here.
constexpr int Reserve = 48, IvSize = 16, MacSize = 20, MacKeyRounds = 2;

// OpenSSL's PBKDF2 is about three times faster than Qt's.
QByteArray pbkdf2(const QByteArray &passphrase, const QByteArray &salt)
{
    QByteArray key(KeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), KdfIterations,
            KeySize, reinterpret_cast<unsigned char *>(key.data()))
        == 1)
        return key;
    // Reached only when OpenSSL reports failure; Qt's routine yields the same key, only more
    // slowly.
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha1, passphrase, salt, KdfIterations, KeySize);
}

} // namespace

QByteArray derivedKey(const QByteArray &passphrase, const QByteArray &salt)
{
    // The passphrase itself is not kept; only its hash names the entry.
    static QHash<QByteArray, QByteArray> cache;
    // The salt is part of the entry's name, so one passphrase used on files with different salts
    // gets a separate key for each.
    const QByteArray id = salt + QCryptographicHash::hash(passphrase, QCryptographicHash::Sha256);
    auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return it.value();
    const QByteArray key = pbkdf2(passphrase, salt);
    cache.insert(id, key);
    return key;
}

QByteArray rawKeyLiteral(const QByteArray &passphrase, const QByteArray &salt)
{
    return "x'" + derivedKey(passphrase, salt).toHex() + "'";
}

QByteArray rawKeyWithSaltLiteral(const QByteArray &passphrase, const QByteArray &salt)
{
    // 64 hex digits of key, then 32 of salt: the form the engine takes to create a file with this
    // salt instead of one it picks.
    return "x'" + derivedKey(passphrase, salt).toHex() + salt.toHex() + "'";
}

PageSignature::PageSignature(const QByteArray &key, const QByteArray &salt)
    : m_salt(salt)
{
    QByteArray macSalt = salt;
    for (char &c : macSalt)
        c = char(c ^ 0x3a);
    // Valid only with a non-empty key and a salt of exactly SaltSize bytes; otherwise every signs
    // and sign call returns false.
    m_valid = !key.isEmpty() && salt.size() == SaltSize
        && PKCS5_PBKDF2_HMAC_SHA1(key.constData(), int(key.size()),
               reinterpret_cast<const unsigned char *>(macSalt.constData()), int(macSalt.size()),
               MacKeyRounds, KeySize, m_macKey)
            == 1;
}

bool PageSignature::macOf(
    const unsigned char *page, int pageSize, std::uint32_t pageNumber, unsigned char *mac) const
{
    if (!m_valid || pageSize <= Reserve + SaltSize)
        return false;
    // Page 1 begins with the plain salt, which is left out of the signed bytes.
    const int offset = pageNumber == 1 ? SaltSize : 0;
    // For a 4096-byte page macAt is 4064: the MAC sits there, and page 1 signs bytes 16 through
    // 4063.
    const int macAt = pageSize - Reserve + IvSize;
    std::vector<unsigned char> signedPart(page + offset, page + macAt);
    // The page number is appended least significant byte first.
    for (int shift = 0; shift < 32; shift += 8)
        signedPart.push_back(static_cast<unsigned char>(pageNumber >> shift));
    unsigned int macLength = 0;
    return HMAC(EVP_sha1(), m_macKey, KeySize, signedPart.data(), signedPart.size(), mac, &macLength)
        && macLength == MacSize;
}

bool PageSignature::signs(const unsigned char *page, int pageSize, std::uint32_t pageNumber) const
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    // Page 1 must also start with this file's salt before its MAC is worth checking.
    if (!m_valid || pageSize <= Reserve + SaltSize
        || (pageNumber == 1 && std::memcmp(page, m_salt.constData(), SaltSize) != 0))
        return false;
    return macOf(page, pageSize, pageNumber, mac)
        && std::memcmp(mac, page + pageSize - Reserve + IvSize, MacSize) == 0;
}

bool PageSignature::sign(unsigned char *page, int pageSize, std::uint32_t pageNumber) const
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    if (!macOf(page, pageSize, pageNumber, mac))
        return false;
    std::memcpy(page + pageSize - Reserve + IvSize, mac, MacSize);
    return true;
}

bool signsFirstPage(const QByteArray &passphrase, const QByteArray &page)
{
    if (page.size() < 512)
        return false;
    // Because the salt is taken from the page itself, the salt test in signs always passes and the
    // answer rests on the MAC alone.
    const QByteArray salt = page.left(SaltSize);
    return PageSignature(derivedKey(passphrase, salt), salt)
        .signs(reinterpret_cast<const unsigned char *>(page.constData()), int(page.size()), 1);
}

QByteArray newSalt()
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    // Four 32-bit words from the system generator fill the 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltSize / 4);
    return salt;
}

} // namespace hrb::dao::keys
