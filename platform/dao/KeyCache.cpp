#include "platform/dao/KeyCache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <dlfcn.h>

namespace hrb::dao::keys {

namespace {

// SQLCipher 3 defaults: PBKDF2-HMAC-SHA1, 64000 rounds, 256-bit key.
constexpr int KdfIterations = 64000;
constexpr int KeySize = 32;

// The cipher library's own PBKDF2 (libcrypto, loaded with SQLCipher) is
// about three times faster than Qt's; Qt's is the fallback.
using Pbkdf2Sha1 = int (*)(const char *pass, int passLength, const unsigned char *salt, int saltLength,
    int iterations, int keyLength, unsigned char *out);

QByteArray pbkdf2(const QByteArray &passphrase, const QByteArray &salt)
{
    static const auto native = reinterpret_cast<Pbkdf2Sha1>(dlsym(RTLD_DEFAULT, "PKCS5_PBKDF2_HMAC_SHA1"));
    if (native) {
        QByteArray key(KeySize, Qt::Uninitialized);
        if (native(passphrase.constData(), int(passphrase.size()),
                reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), KdfIterations,
                KeySize, reinterpret_cast<unsigned char *>(key.data()))
            == 1)
            return key;
    }
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha1, passphrase, salt, KdfIterations, KeySize);
}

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

} // namespace

QByteArray rawKeyLiteral(const QByteArray &passphrase, const QByteArray &salt)
{
    return "x'" + derivedKey(passphrase, salt).toHex() + "'";
}

QByteArray rawKeyWithSaltLiteral(const QByteArray &passphrase, const QByteArray &salt)
{
    return "x'" + derivedKey(passphrase, salt).toHex() + salt.toHex() + "'";
}

QByteArray newSalt()
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltSize / 4);
    return salt;
}

} // namespace hrb::dao::keys
