/*
 * A process-wide depth counts nested batches. Releases queued by atEnd run in order when the
 * outermost destructor brings the depth back to zero.
 */
#include "platform/core/ReadBatch.h"

#include <vector>

namespace hrb {

namespace {

int g_depth = 0;

std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

ReadBatch::ReadBatch()
{
    ++g_depth;
}

ReadBatch::~ReadBatch()
{
    if (--g_depth > 0)
        return;
    // The list is swapped out first, so a release that opens a batch and queues more work adds to
    // a fresh list rather than the one being walked.
    std::vector<std::function<void()>> list;
    list.swap(releases());
    for (const std::function<void()> &release : list)
        release();
}

bool ReadBatch::active()
{
    return g_depth > 0;
}

bool ReadBatch::atEnd(std::function<void()> release)
{
    if (g_depth == 0)
        return false;
    releases().push_back(std::move(release));
    return true;
}

} // namespace hrb
