#pragma once

#include <QString>

#include <functional>

namespace hrb::db {

// A read that the engine answered with damage, met by a component that
// cannot itself decide what becomes of the file (a genre's list): the
// program, which keeps the data file's life, listens. User-interface thread
// only; the listener must not reenter the reader, so it takes the notice up
// later.
using DamageListener = std::function<void(const QString &file)>;
void setDamageListener(DamageListener listener);
void noteDamage(const QString &file);

} // namespace hrb::db
