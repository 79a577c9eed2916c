#pragma once

#include <QByteArray>
#include <QString>

// The login password is kept as a salted slow hash in the data file's
// PASSWORD row, in a form that fits the row's 50-character field:
// "$H1$" + salt (12 base64 characters) + "$" + key (32 base64 characters).
namespace hrb::login {

QString hashPassword(const QString &password);
QString hashPassword(const QString &password, const QByteArray &salt);

// A stored text in the hashed form (anything else is a clear-text row of an
// older file).
bool isHashed(const QString &stored);

// Whether the typed text opens a stored password, hashed or clear; the
// comparison takes the same time wherever the texts differ.
bool matches(const QString &typed, const QString &stored);

} // namespace hrb::login
