#pragma once
// Marks a handler that pumps events while it works (a transfer, a playback, a box): the
// window must not close under it. Closing asked for meanwhile is carried out by the idle
// handler once the last scope has ended.
#include <functional>

class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    static bool active();
    // Called (from the event loop) each time the last scope ends; the window sets it.
    static void setIdleHandler(std::function<void()> handler);
};
