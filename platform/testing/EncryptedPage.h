#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <functional>

namespace hrb::test {

// Changes the decrypted bytes of an encrypted file's first page and writes
// it back encrypted and signed as the engine would, so that a test can hand
// the engine a header no engine would write (the page-size field, say).
// plain holds the page from byte 16 (the database header's page-size field
// is plain[0..1]) up to the page's reserved tail.
inline bool rewriteFirstPage(const QString &file, const QByteArray &passphrase, int pageSize,
    const std::function<void(QByteArray &plain)> &change)
{
    constexpr int SaltSize = 16, Reserve = 48, IvSize = 16, MacSize = 20;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray page = f.read(pageSize);
    if (page.size() != pageSize)
        return false;
    const QByteArray salt = page.left(SaltSize);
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
    const int dataSize = pageSize - SaltSize - Reserve;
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
    QByteArray plain = crypt(page.mid(SaltSize, dataSize), false);
    if (plain.size() != dataSize)
        return false;
    change(plain);
    const QByteArray sealed = crypt(plain, true);
    if (sealed.size() != dataSize)
        return false;
    page.replace(SaltSize, dataSize, sealed);
    const char pageNumber[4] = {1, 0, 0, 0};
    const QByteArray signedPart = sealed + iv + QByteArray(pageNumber, 4);
    unsigned char mac[MacSize];
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha1(), macKey, 32, bytes(signedPart), size_t(signedPart.size()), mac, &macLength)
        || macLength != MacSize)
        return false;
    page.replace(
        pageSize - Reserve + IvSize, MacSize, QByteArray(reinterpret_cast<const char *>(mac), MacSize));
    return f.seek(0) && f.write(page) == pageSize && f.flush();
}

} // namespace hrb::test
