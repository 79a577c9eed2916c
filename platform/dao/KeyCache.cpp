#include "platform/dao/KeyCache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace hrb::dao::keys {

namespace {

// SQLCipher 3 defaults: PBKDF2-HMAC-SHA1, 64000 rounds, 256-bit key.
constexpr int KdfIterations = 64000;
constexpr int KeySize = 32;

// OpenSSL's PBKDF2 is about three times faster than Qt's.
QByteArray pbkdf2(const QByteArray &passphrase, const QByteArray &salt)
{
    QByteArray key(KeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), KdfIterations,
            KeySize, reinterpret_cast<unsigned char *>(key.data()))
        == 1)
        return key;
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha1, passphrase, salt, KdfIterations, KeySize);
}

} // namespace

QByteArray derivedKey(const QByteArray &passphrase, const QByteArray &salt)
{
    // The passphrase itself is not kept; only its hash names the entry.
    static QHash<QByteArray, QByteArray> cache;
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
    return "x'" + derivedKey(passphrase, salt).toHex() + salt.toHex() + "'";
}

bool signsFirstPage(const QByteArray &passphrase, const QByteArray &page)
{
    // Each page ends in 48 reserved bytes: the IV, then an HMAC-SHA1 of the
    // encrypted bytes, the IV and the page number, under a key drawn from
    // the page key and the salt masked with 0x3a.
    constexpr int Reserve = 48, IvSize = 16, MacSize = 20, MacKeyRounds = 2;
    if (page.size() < 512)
        return false;
    const QByteArray salt = page.left(SaltSize);
    const QByteArray key = derivedKey(passphrase, salt);
    QByteArray macSalt = salt;
    for (char &c : macSalt)
        c = char(c ^ 0x3a);
    unsigned char macKey[KeySize];
    if (PKCS5_PBKDF2_HMAC_SHA1(key.constData(), int(key.size()),
            reinterpret_cast<const unsigned char *>(macSalt.constData()), SaltSize, MacKeyRounds, KeySize,
            macKey)
        != 1)
        return false;
    const qsizetype macAt = page.size() - Reserve + IvSize;
    const QByteArray signedPart = page.mid(SaltSize, macAt - SaltSize) + QByteArray("\x01\0\0\0", 4);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    return HMAC(EVP_sha1(), macKey, KeySize, reinterpret_cast<const unsigned char *>(signedPart.constData()),
               size_t(signedPart.size()), mac, &macLength)
        && macLength == MacSize && std::memcmp(mac, page.constData() + macAt, MacSize) == 0;
}

QByteArray newSalt()
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltSize / 4);
    return salt;
}

} // namespace hrb::dao::keys
