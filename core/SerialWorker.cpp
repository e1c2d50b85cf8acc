/*
 * Runs queued tasks on one thread and reports the end of a task back through an event loop.
 * Posting appends a ticketed task and wakes run, which takes tasks from the front and executes
 * them with m_mutex released, so others can post and withdraw meanwhile. WorkerCall wraps a single
 * task and withdraws it on destruction.
 */
#include "core/SerialWorker.h"
#include "core/QueuedCall.h"

#include <algorithm>

SerialWorker::SerialWorker() : m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

std::uint64_t SerialWorker::post(std::function<void()> work)
{
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(m_mutex);
        ticket = m_nextTicket++;
        m_waiting.push_back({ticket, std::move(work)});
    }
    m_wake.notify_one();
    return ticket;
}

void SerialWorker::withdraw(std::uint64_t ticket)
{
    std::unique_lock lock(m_mutex);
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Task& t) { return t.ticket == ticket; });
    if (waiting != m_waiting.end()) {
        m_waiting.erase(waiting);
        return;
    }
    // A ticket that has already finished returns at once, since m_underWay then holds 0 or another
    // ticket. A task must not withdraw its own ticket: it would wait for itself forever.
    m_ended.wait(lock, [&] { return m_underWay != ticket; });
}

void SerialWorker::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
        if (m_quit)
            return;
        Task task = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set under the same lock as the removal from the queue, so withdraw finds a ticket either
        // waiting or under way, never in between.
        m_underWay = task.ticket;
        lock.unlock();
        task.work();
        task.work = nullptr;  // what it holds goes before anyone hears it has ended
        lock.lock();
        m_underWay = 0;
        m_ended.notify_all();
    }
}

WorkerCall::WorkerCall(std::shared_ptr<SerialWorker> worker)
    : m_worker(std::move(worker)), m_context(std::make_unique<QObject>())
{
}

WorkerCall::~WorkerCall()
{
    // The work is over or never runs before what it uses goes away; then its end's queued
    // call dies with the context.
    if (m_ticket != 0)
        m_worker->withdraw(m_ticket);
    m_context.reset();
}

void WorkerCall::start(std::function<void()> work, std::function<void()> ended)
{
    m_ticket = m_worker->post([context = m_context.get(), work = std::move(work), ended = std::move(ended)]() mutable {
        work();
        // The task still counts as under way here, so the destructor is held in withdraw and the
        // context is alive.
        QueueCall(context, std::move(ended));
    });
}
