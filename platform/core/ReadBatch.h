#pragma once

#include <functional>

namespace hrb {

// Several readers of the data file, one after another with nothing written
// between them (the calendar asking every genre for its dates), may share
// what is costly to open while a batch lives. What they share is let go at
// the end of the outermost batch, so no handle outlives it (the file may be
// replaced afterwards).
class ReadBatch final
{
public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch &) = delete;
    ReadBatch &operator=(const ReadBatch &) = delete;

    static bool active();
    // Runs release when the outermost batch ends; false (nothing kept) when
    // no batch is active.
    static bool atEnd(std::function<void()> release);
};

} // namespace hrb
