#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <functional>

namespace hrb::test {

// The decrypted bytes of one page (numbered from 1) of an encrypted file,
// changed by change and written back encrypted and signed as the engine
// would, so that a test can hand the engine a page no engine would write (a
// header's page-size field, a b-tree's pointers). plain holds the page up to
// its reserved tail; on the first page from byte 16 on (the database
// header's page-size field is plain[0..1]), since the salt takes the first
// 16 bytes. change may be empty: the page is then only read (into *read).
inline bool rewritePage(const QString &file, const QByteArray &passphrase, int pageSize, qint64 pageNumber,
    const std::function<void(QByteArray &plain)> &change, QByteArray *read = nullptr)
{
    constexpr int SaltSize = 16, Reserve = 48, IvSize = 16, MacSize = 20;
    QFile f(file);
    if (pageNumber < 1 || !f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray salt = f.read(SaltSize);
    if (salt.size() != SaltSize || !f.seek((pageNumber - 1) * pageSize))
        return false;
    QByteArray page = f.read(pageSize);
    if (page.size() != pageSize)
        return false;
    unsigned char key[32], macKey[32];
    QByteArray macSalt = salt;
    for (char &c : macSalt)
        c = char(c ^ 0x3a);
    auto bytes = [](const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); };
    if (PKCS5_PBKDF2_HMAC_SHA1(
            passphrase.constData(), int(passphrase.size()), bytes(salt), SaltSize, 64000, 32, key)
            != 1
        || PKCS5_PBKDF2_HMAC_SHA1(
               reinterpret_cast<const char *>(key), 32, bytes(macSalt), SaltSize, 2, 32, macKey)
            != 1)
        return false;
    const int start = pageNumber == 1 ? SaltSize : 0;
    const int dataSize = pageSize - start - Reserve;
    const QByteArray iv = page.mid(pageSize - Reserve, IvSize);
    auto crypt = [&](const QByteArray &in, bool encrypt) {
        QByteArray out(in.size() + 32, Qt::Uninitialized);
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        int n = 0, m = 0;
        const bool ok
            = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, bytes(iv), encrypt ? 1 : 0) == 1
            && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1
            && EVP_CipherUpdate(
                   ctx, reinterpret_cast<unsigned char *>(out.data()), &n, bytes(in), int(in.size()))
                == 1
            && EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &m) == 1;
        EVP_CIPHER_CTX_free(ctx);
        return ok ? out.left(n + m) : QByteArray();
    };
    QByteArray plain = crypt(page.mid(start, dataSize), false);
    if (plain.size() != dataSize)
        return false;
    if (read)
        *read = plain;
    if (!change)
        return true;
    change(plain);
    const QByteArray sealed = crypt(plain, true);
    if (sealed.size() != dataSize)
        return false;
    page.replace(start, dataSize, sealed);
    // The page number is signed little-endian.
    QByteArray pageNumberBytes(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        pageNumberBytes[i] = char((pageNumber >> (8 * i)) & 0xff);
    const QByteArray signedPart = sealed + iv + pageNumberBytes;
    unsigned char mac[MacSize];
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha1(), macKey, 32, bytes(signedPart), size_t(signedPart.size()), mac, &macLength)
        || macLength != MacSize)
        return false;
    page.replace(
        pageSize - Reserve + IvSize, MacSize, QByteArray(reinterpret_cast<const char *>(mac), MacSize));
    return f.seek((pageNumber - 1) * pageSize) && f.write(page) == pageSize && f.flush();
}

// The first page's decrypted bytes from byte 16 on, changed (see rewritePage).
inline bool rewriteFirstPage(const QString &file, const QByteArray &passphrase, int pageSize,
    const std::function<void(QByteArray &plain)> &change)
{
    return rewritePage(file, passphrase, pageSize, 1, change);
}

} // namespace hrb::test
