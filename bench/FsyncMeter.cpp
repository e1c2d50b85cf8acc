/*
 * Replaces fsync with a version that forwards to the next definition and adds each forwarded
 * call's time and count to shared atomics.
 */
#include "FsyncMeter.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>

namespace {
std::atomic<std::int64_t> g_calls{0};
std::atomic<std::int64_t> g_ns{0};
std::atomic<bool> g_skip{false};

using FsyncFunction = int (*)(int);
FsyncFunction realFsync()
{
    // RTLD_NEXT skips this definition, which would otherwise call itself; the lookup runs once.
    static const auto real = reinterpret_cast<FsyncFunction>(::dlsym(RTLD_NEXT, "fsync"));
    return real;
}
}  // namespace

FsyncStats ReadFsyncStats() { return {g_calls.load(), g_ns.load()}; }
void SkipFsync() { g_skip = true; }

extern "C" int fsync(int fd)
{
    if (g_skip)
        return 0;
    const FsyncFunction real = realFsync();
    const auto start = std::chrono::steady_clock::now();
    // Without a next definition the call fails.
    const int result = real ? real(fd) : -1;
    g_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    ++g_calls;
    return result;
}
