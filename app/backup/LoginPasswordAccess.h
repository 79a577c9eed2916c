#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace hrb::app {

// How the main program reaches the login password kept in a data file's
// PASSWORD row. The password table supplies these (it stores a salted hash,
// so only it can compare or write one).
struct LoginPasswordAccess
{
    // The stored text of the file's row ("" when no login password is set);
    // nothing when the file cannot be opened with the key.
    std::function<std::optional<QString>(const QString &dataFile, const QString &key)> read;
    // Whether a typed text opens a stored, non-empty one.
    std::function<bool(const QString &typed, const QString &stored)> matches;
    // Stores a new login password ("" removes it); false when not written.
    std::function<bool(const QString &dataFile, const QString &key, const QString &password)> write;

    // Whether typed opens stored: an empty stored password only by an empty
    // text.
    bool opens(const QString &typed, const QString &stored) const
    {
        if (stored.isEmpty())
            return typed.isEmpty();
        return matches && matches(typed, stored);
    }
};

} // namespace hrb::app
