/*
 * Keeps one record set per read batch in a function-local static. The first call in a batch opens
 * it and registers a ReadBatch::atEnd callback that closes and forgets it. Later calls with the
 * same path and password get the same object.
 */
#include "db/SharedReads.h"

#include "db/HrbDaoRecordSet.h"

#include "platform/core/ReadBatch.h"

#include <QByteArray>

#include <memory>

namespace hrb::db {

namespace {

struct Shared
{
    QByteArray path;
    QByteArray password;
    std::unique_ptr<CHrbDaoRecordSet> set;
};

Shared &shared()
{
    static Shared s;
    return s;
}

} // namespace

CHrbDaoRecordSet *sharedReadSet(const char *path, const char *password)
{
    if (!path || !ReadBatch::active())
        return nullptr;
    Shared &s = shared();
    // A null password and an empty one give the same key.
    const QByteArray key = password ? QByteArray(password) : QByteArray();
    if (s.set && s.path == path && s.password == key)
        return s.set.get();
    if (s.set)
        return nullptr; // another file in the same batch: each reader opens its own
    auto set = std::make_unique<CHrbDaoRecordSet>();
    if (!set->OpenDB(path, key.constData()))
        return nullptr;
    s.path = path;
    s.password = key;
    s.set = std::move(set);
    ReadBatch::atEnd([] {
        Shared &done = shared();
        if (done.set)
            done.set->CloseDB();
        done.set.reset();
        done.path.clear();
        done.password.clear();
    });
    return s.set.get();
}

} // namespace hrb::db
