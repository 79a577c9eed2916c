#pragma once

#include <QByteArray>

#include <cstdint>

namespace hrb::dao::keys {

// SQLCipher stretches a passphrase with 64000 rounds of PBKDF2 over the
// file's salt at every open, about 40 ms. We derive the same key ourselves,
// once per process, passphrase and salt, and hand the engine the raw key, so
// the file stays readable with the passphrase in the sqlcipher tool.

constexpr int SaltSize = 16;

// "x'<key hex>'" for a file whose header holds salt.
QByteArray rawKeyLiteral(const QByteArray &passphrase, const QByteArray &salt);
// "x'<key hex><salt hex>'" to create a new file with the given salt.
QByteArray rawKeyWithSaltLiteral(const QByteArray &passphrase, const QByteArray &salt);
QByteArray newSalt();
// The 32-byte key of passphrase for a file with salt, derived once.
QByteArray derivedKey(const QByteArray &passphrase, const QByteArray &salt);

// The cipher's page signature under a file's key and salt: each page ends
// in 48 reserved bytes, the IV, then an HMAC-SHA1 of the encrypted bytes,
// the IV and the page number, under a key drawn from the page key and the
// salt masked with 0x3a. Only the key signs a page; anyone can compute a
// journal's checksums, so this is what proves a page is one of the file's.
class PageSignature final
{
public:
    PageSignature(const QByteArray &key, const QByteArray &salt);
    bool valid() const { return m_valid; }
    // Whether page, of pageSize bytes, is page pageNumber of this file as
    // the cipher wrote it (the first page with the salt in front).
    bool signs(const unsigned char *page, int pageSize, std::uint32_t pageNumber) const;
    // Writes the signature of page as page pageNumber of this file into its
    // place in the reserved tail, as the cipher does after encrypting it.
    bool sign(unsigned char *page, int pageSize, std::uint32_t pageNumber) const;

private:
    bool macOf(const unsigned char *page, int pageSize, std::uint32_t pageNumber, unsigned char *mac) const;

    QByteArray m_salt;
    unsigned char m_macKey[32] = {};
    bool m_valid = false;
};

// Whether page, the first page of an encrypted file of page.size() bytes,
// is signed with the key of passphrase: the key is then the right one, and
// a file that still does not open is damaged rather than locked with
// another password.
bool signsFirstPage(const QByteArray &passphrase, const QByteArray &page);

} // namespace hrb::dao::keys
