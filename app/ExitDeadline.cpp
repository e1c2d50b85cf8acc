#include "app/ExitDeadline.h"

#include <cstdio>
#include <cstdlib>

void ExitDeadline::arm(std::chrono::milliseconds allowed, int exitCode)
{
    if (m_watch.joinable())
        return;
    m_watch = std::thread([this, allowed, exitCode] {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, allowed, [this] { return m_done; }))
            return;
        std::fputs("Tunewell: the clean-up did not end in time; leaving without it.\n", stderr);
        std::fflush(stderr);
        // Nothing else may run now: the stuck thread could be inside anything that static
        // destructors would tear down.
        std::_Exit(exitCode);
    });
}

ExitDeadline::~ExitDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}
