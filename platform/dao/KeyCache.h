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

} // namespace hrb::dao::keys
