#pragma once

#include <QString>

#include <array>
#include <exception>
#include <new>

namespace hrb::db {

// The library's error-text convention: a 256-byte buffer per object holding
// the text of the last failure, UTF-8, cut to 255 bytes on a character
// boundary and terminated. Success leaves it alone.
using ErrorBuffer = std::array<char, 256>;

void setErrorText(ErrorBuffer &buffer, const QString &text);
void copyErrorText(ErrorBuffer &buffer, const char *text);

// A failure for want of memory leaves this text, written without asking
// for any; its callers tell the user why they failed.
void setOutOfMemory(ErrorBuffer &buffer) noexcept;
bool isOutOfMemory(const ErrorBuffer &buffer) noexcept;

// Said after a read's own failure message when memory, not the file, was
// short.
inline QString outOfMemoryReason()
{
    return QStringLiteral("\nメモリが不足しているため、読み込めませんでした。");
}

// A read of data that failed so.
inline QString dataReadOutOfMemory()
{
    return QStringLiteral("データ取得に失敗しました。") + outOfMemoryReason();
}

// Runs an operation so that no exception leaves the library: one that
// carries a text leaves it in the buffer, and the result is 0.
template<typename Operation> int guarded(ErrorBuffer &buffer, Operation &&operation) noexcept
{
    try {
        return operation();
    } catch (const std::bad_alloc &) {
        setOutOfMemory(buffer);
    } catch (const std::exception &e) {
        try {
            setErrorText(buffer, QString::fromLocal8Bit(e.what()));
        } catch (...) { }
    } catch (...) { }
    return 0;
}

} // namespace hrb::db
