#pragma once

namespace hrb::app {

// Call first thing in main, before any thread starts. Address space a
// thread reserves without using it is given back, so that a household
// near a memory limit meets the limit only where the program reads its
// records, and says so there.
void reserveLessAddressSpace();

// Call once the application object is made: the threads Qt paints large
// areas with stay once started. A thread that cannot be started later, for
// want of memory, would leave the painting waiting for it for ever.
void keepPaintThreads();

} // namespace hrb::app
