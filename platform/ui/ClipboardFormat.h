#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace hrb {

// Clipboard formats registered by name become MIME types of their own, so a
// card copied in one genre never pastes into another.
QString clipboardMimeType(const QString &formatName);

void setClipboardData(const QString &formatName, const QByteArray &bytes);
// The bytes under that format, or nothing when the clipboard lacks it.
std::optional<QByteArray> clipboardData(const QString &formatName);

// The record form of the system's formats: each text followed by a NUL byte,
// then one byte 0x01. Texts are CP932 like the original's.
QByteArray packClipboardTexts(const QStringList &texts);
// At most maxTexts texts are taken; nothing when the end byte is missing.
std::optional<QStringList> unpackClipboardTexts(const QByteArray &bytes, int maxTexts = 4096);

} // namespace hrb
