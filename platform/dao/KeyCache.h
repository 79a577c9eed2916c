#pragma once

#include <QByteArray>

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

// Whether page, the first page of an encrypted file of page.size() bytes,
// is signed with the key of passphrase: the key is then the right one, and
// a file that still does not open is damaged rather than locked with
// another password.
bool signsFirstPage(const QByteArray &passphrase, const QByteArray &page);

} // namespace hrb::dao::keys
