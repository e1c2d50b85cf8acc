#pragma once
// The benchmark's own fsync(): the program's flushes reach it rather than the C
// library's (an executable's definition comes before a shared library's), so a batch can
// count and time them, or leave them out to be measured against a batch with them.
#include <cstdint>

struct FsyncStats {
    std::int64_t calls = 0;
    std::int64_t nanoseconds = 0;  // spent inside the C library's fsync, all threads together
};
FsyncStats ReadFsyncStats();
// From now on fsync() returns 0 at once without flushing anything.
void SkipFsync();
