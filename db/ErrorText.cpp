/*
 * Writes failure texts into fixed error buffers as terminated UTF-8; the out-of-memory text is
 * copied without allocating, and recognised by comparison.
 */
#include "db/ErrorText.h"

#include <cstring>

namespace hrb::db {

void setErrorText(ErrorBuffer &buffer, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // At most 255 bytes leave room for the terminator; the loop then steps back off continuation
    // bytes.
    qsizetype n = std::min<qsizetype>(utf8.size(), qsizetype(buffer.size()) - 1);
    // Never end inside a multibyte character.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer.data(), utf8.constData(), size_t(n));
    buffer[size_t(n)] = '\0';
}

namespace {
constexpr char kOutOfMemory[] = "メモリが不足しています。";
static_assert(sizeof kOutOfMemory <= sizeof(ErrorBuffer));
} // namespace

void setOutOfMemory(ErrorBuffer &buffer) noexcept
{
    // Copies the terminator too; the static_assert guarantees it fits.
    std::memcpy(buffer.data(), kOutOfMemory, sizeof kOutOfMemory);
}

bool isOutOfMemory(const ErrorBuffer &buffer) noexcept
{
    return std::strcmp(buffer.data(), kOutOfMemory) == 0;
}

void copyErrorText(ErrorBuffer &buffer, const char *text)
{
    setErrorText(buffer, QString::fromUtf8(text ? text : ""));
}

} // namespace hrb::db
