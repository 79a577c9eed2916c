/*
 * Makes and checks the stored login password: a random 9-byte salt and a 24-byte PBKDF2-SHA256 key
 * of 100000 rounds, both in unpadded URL-safe base64 after the "$H1$" mark, so a hashed text is
 * always 4 + 12 + 1 + 32 = 49 characters; a stored text not of that shape is compared as clear
 * text.
 */
#include "app/startup/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

const QString kPrefix = QStringLiteral("$H1$");
constexpr int kSaltBytes = 9; // 12 base64 characters without padding
constexpr int kKeyBytes = 24; // 32 base64 characters without padding
constexpr int kIterations = 100000;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Every byte is compared and the differences are ORed together, so the time taken does not depend
// on where the first difference lies.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    // The length of a stored hash is no secret; the bytes are.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray deriveKey(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, kIterations, kKeyBytes);
}

} // namespace

namespace hrb::login {

QString hashPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    for (char &c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return hashPassword(password, salt);
}

QString hashPassword(const QString &password, const QByteArray &salt)
{
    return kPrefix + QString::fromLatin1(salt.toBase64(kBase64)) + u'$'
        + QString::fromLatin1(deriveKey(password, salt).toBase64(kBase64));
}

bool isHashed(const QString &stored)
{
    // This checks the shape only: 49 characters, with "$" right after the 12 salt characters;
    // whether the base64 decodes is left to matches().
    if (!stored.startsWith(kPrefix) || stored.size() != kPrefix.size() + 12 + 1 + 32)
        return false;
    return stored.at(kPrefix.size() + 12) == u'$';
}

bool matches(const QString &typed, const QString &stored)
{
    if (!isHashed(stored))
        return equalInConstantTime(typed.toUtf8(), stored.toUtf8());
    const auto salt = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size(), 12).toLatin1(), kBase64);
    const auto key = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size() + 13).toLatin1(), kBase64);
    // A hashed row whose salt or key does not decode opens with no typed text at all.
    if (!salt || !key)
        return false;
    return equalInConstantTime(deriveKey(typed, *salt), *key);
}

} // namespace hrb::login
