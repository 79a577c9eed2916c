#include "fuzz/Entries.h"

#include "db/DataFileCheck.h"
#include "platform/dao/KeyCache.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace hrb::fuzz {

namespace {

constexpr int PageSize = 4096;
constexpr int Reserve = 48, IvSize = 16, MacSize = 20, SaltSize = 16;
constexpr int MaxPages = 64;
const QByteArray kPassword = "kopfet-7.3";
const QByteArray kSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// Page n (from 1) of plain, encrypted and signed as the engine writes it:
// the page's bytes up to its reserved tail under AES-256-CBC, then the IV,
// then an HMAC-SHA1 of both and the page number. The first page keeps the
// salt in place of the header's first 16 bytes.
QByteArray sealPage(const QByteArray &plain, quint32 n, const QByteArray &key, const QByteArray &macKey)
{
    const int from = n == 1 ? SaltSize : 0;
    const int size = PageSize - Reserve - from;
    QByteArray iv(IvSize, char(n));
    QByteArray out(size + 32, Qt::Uninitialized);
    auto bytes = [](const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); };
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int a = 0, b = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv));
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &a, bytes(plain) + from, size);
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(a + b);
    const char number[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    const QByteArray signedPart = out + iv + QByteArray(number, 4);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    HMAC(EVP_sha1(), macKey.constData(), int(macKey.size()), bytes(signedPart), size_t(signedPart.size()),
        mac, &macLength);
    QByteArray page = (n == 1 ? kSalt : QByteArray()) + out + iv
        + QByteArray(reinterpret_cast<const char *>(mac), MacSize);
    page.append(QByteArray(PageSize - page.size(), '\0'));
    return page;
}

} // namespace

// A data file handed to the program (at start, in 復元, to the converter)
// whose pages decrypt and pass their signatures: the input is the file as
// the engine sees it after decryption, so every mutation reaches the
// engine's reading of the header and the schema, then the allow-list. The
// seed is a small data file in the program's forms, decrypted page by page
// (its reserved tails left zero); the regressions are the crafted files that
// killed the engine of old, likewise decrypted.
void fuzzDataFile(QByteArrayView input)
{
    const QByteArray plain
        = input.first(std::min(input.size(), qsizetype(MaxPages) * PageSize)).toByteArray();
    if (plain.isEmpty())
        return;
    static const QByteArray key = dao::keys::derivedKey(kPassword, kSalt);
    static const QByteArray macKey = [] {
        QByteArray salt = kSalt;
        for (char &c : salt)
            c = char(c ^ 0x3a);
        QByteArray k(32, Qt::Uninitialized);
        PKCS5_PBKDF2_HMAC_SHA1(key.constData(), int(key.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), 2, 32,
            reinterpret_cast<unsigned char *>(k.data()));
        return k;
    }();
    QByteArray file;
    for (qsizetype at = 0, n = 1; at < plain.size(); at += PageSize, ++n) {
        QByteArray page = plain.mid(at, PageSize);
        page.append(QByteArray(PageSize - page.size(), '\0'));
        file += sealPage(page, quint32(n), key, macKey);
    }
    const QString path = scratchFile(QStringLiteral("data/default.hrb"), file);
    const db::DataFileFault fault = db::inspectInThisProcess(path, kPassword, true);
    require(
        fault != db::DataFileFault::NoKey, "a file sealed with the key is never taken for another password");
}

} // namespace hrb::fuzz
