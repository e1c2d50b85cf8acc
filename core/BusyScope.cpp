#include "core/BusyScope.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int g_depth = 0;  // window thread only
std::function<void()>& idleHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

BusyScope::BusyScope() { ++g_depth; }

BusyScope::~BusyScope()
{
    if (--g_depth > 0 || !idleHandler() || !QCoreApplication::instance())
        return;
    // From the event loop, so the handler that held the scope has returned first.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (g_depth == 0 && idleHandler())
            idleHandler()();
    });
}

bool BusyScope::active() { return g_depth > 0; }

void BusyScope::setIdleHandler(std::function<void()> handler) { idleHandler() = std::move(handler); }
