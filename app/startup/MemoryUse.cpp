#include "app/startup/MemoryUse.h"

#include <QSemaphore>
#include <QThreadPool>

#include <malloc.h>

#include <memory>

namespace hrb::app {

void reserveLessAddressSpace()
{
    // Every thread that allocates gets an arena of its own, each 64 MB of
    // address space: the paint threads alone took six of them. The program's
    // work is on the user-interface thread; the few others share its arena
    // (each keeps a small cache of its own, so they seldom wait for it).
    mallopt(M_ARENA_MAX, 1);
}

void keepPaintThreads()
{
    // Qt fills large areas on the threads of the global pool and waits for
    // each part; a part whose thread cannot be started is never done. So
    // the pool's threads are all started now, while there is memory, and
    // kept: every later part finds one waiting.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    auto started = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i) {
        pool->start([started, go] {
            started->release();
            go->acquire();
        });
    }
    // Each holds its thread until all have one.
    started->tryAcquire(threads, 5000);
    go->release(threads);
}

} // namespace hrb::app
