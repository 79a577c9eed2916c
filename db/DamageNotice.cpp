/*
 * Keeps one process-wide listener, replaced by each set call, and passes every damage notice to
 * it.
 */
#include "db/DamageNotice.h"

namespace hrb::db {

namespace {

DamageListener &listener()
{
    static DamageListener current;
    return current;
}

} // namespace

void setDamageListener(DamageListener listen)
{
    listener() = std::move(listen);
}

void noteDamage(const QString &file)
{
    // Calls a copy; with no listener set, the notice is dropped.
    if (const DamageListener listen = listener())
        listen(file);
}

} // namespace hrb::db
