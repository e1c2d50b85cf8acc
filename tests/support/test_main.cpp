// Test entry: a real application object on Qt's offscreen platform, then GoogleTest.
#include "app/TunewellApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// QProcess starts its child as a vfork: clone() with CLONE_VM | CLONE_VFORK, the child
// running in this process's memory until it executes the program. ThreadSanitizer's clone
// handling takes that child for a forked copy: what it does for the child lands on the
// thread that started it, whose later locks and hand-overs it then no longer sees, and
// every hand-over from that thread afterwards is reported as a race. Under
// ThreadSanitizer the test programs therefore start children as plain forks (a copy of
// the memory, the rest of clone's arguments unchanged), which it handles as it should.
extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...)
{
    va_list more;
    va_start(more, argument);
    auto* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    auto* childTid = va_arg(more, pid_t*);
    va_end(more);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(run, stack, flags, argument, parentTid, tls, childTid);
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TUNEWELL_AUDIO_SINK"))
        qputenv("TUNEWELL_AUDIO_SINK", "fakesink sync=true");
    // A private runtime folder, so tests never meet a real running Tunewell.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Settings the program keeps start afresh and never reach the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    TunewellApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
