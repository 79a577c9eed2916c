#include "platform/dao/KeyCache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace hrb::dao::keys {

namespace {

// SQLCipher 3 defaults: PBKDF2-HMAC-SHA1, 64000 rounds, 256-bit key.
constexpr int KdfIterations = 64000;
constexpr int KeySize = 32;

QByteArray derivedKey(const QByteArray &passphrase, const QByteArray &salt)
{
    // The passphrase itself is not kept; only its hash names the entry.
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray id = salt + QCryptographicHash::hash(passphrase, QCryptographicHash::Sha256);
    auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return it.value();
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha1, passphrase, salt, KdfIterations, KeySize);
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
