#pragma once
// One thread that runs pieces of work one after the other, in the order they are handed
// to it, for work that may wait on a device (copies, flushes) and so must never run on
// the window's thread. A run's copies share one: many small files then cost no thread
// each, and the next copy waits ready while the window still handles the one before.
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SerialWorker {
public:
    SerialWorker();
    // Waits for the work under way, if any; work still waiting never runs.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs 'work' on the worker after everything handed over before it. Returns its ticket.
    std::uint64_t post(std::function<void()> work);
    // Afterwards 'ticket' neither runs nor is running: taken out if it still waits, waited
    // for if it is under way.
    void withdraw(std::uint64_t ticket);

private:
    struct Task {
        std::uint64_t ticket;
        std::function<void()> work;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;   // work arrived, or the worker is to end
    std::condition_variable m_ended;  // the task under way has ended
    std::deque<Task> m_waiting;
    std::uint64_t m_nextTicket = 1;
    std::uint64_t m_underWay = 0;  // 0: none
    bool m_quit = false;
    std::thread m_thread;  // last: starts once the rest is made
};

// One piece of work on a serial worker, whose end the window's thread hears of. Gone before
// it has run, it never runs; gone while it runs, it waits for it and 'ended' is not called.
class WorkerCall {
public:
    explicit WorkerCall(std::shared_ptr<SerialWorker> worker);
    ~WorkerCall();
    WorkerCall(const WorkerCall&) = delete;
    WorkerCall& operator=(const WorkerCall&) = delete;

    // Runs 'work' on the worker, then 'ended' from the event loop of the thread that made
    // this call. Once only.
    void start(std::function<void()> work, std::function<void()> ended);

private:
    std::shared_ptr<SerialWorker> m_worker;
    std::unique_ptr<QObject> m_context;  // receives the end; gone with the call
    std::uint64_t m_ticket = 0;          // 0 until started
};
