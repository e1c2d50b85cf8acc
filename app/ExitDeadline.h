#pragma once
// Bounds the clean-up after the event loop has ended. Once armed, the process ends with
// the given code when the clean-up has not finished within the time allowed: a worker
// thread stuck in a read of a hung device or in the open of a named pipe must not keep a
// closed program alive. Disarmed when it goes (the clean-up ended in time).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class ExitDeadline {
public:
    ExitDeadline() = default;
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Starts the clock; a second call changes nothing.
    void arm(std::chrono::milliseconds allowed, int exitCode);

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watch;
};
