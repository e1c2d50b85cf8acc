#pragma once
// A call handed from one thread to the event loop of another: a worker's result to the
// window's thread, a streaming thread's message to its graph. Qt's event queue orders
// what the sender did before the call with what the call does, but with locks inside Qt,
// which is not built with ThreadSanitizer, so it cannot see that order: it would take
// every hand-over for a race and hide the real ones among them. Under ThreadSanitizer the
// call tells it: the sender releases at the call's last move into Qt's queue, and the
// receiver acquires before it runs or, unrun (its receiver gone first), before it goes.
// Otherwise this is the plain queued call.
#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace queued_call_detail {

template <typename F>
class Handed {
public:
    explicit Handed(F work) : m_work(std::move(work)) { released(); }
    Handed(Handed&& other) noexcept : m_work(std::move(other.m_work)) { released(); }
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;
    Handed& operator=(Handed&&) = delete;
    ~Handed() { acquired(); }

    void operator()()
    {
        acquired();
        m_work();
    }

private:
    void released()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }
    void acquired()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(this);
#endif
    }

    F m_work;
};

}  // namespace queued_call_detail

// Runs 'work' from the event loop of 'context''s thread; dropped unrun if 'context' is
// gone first.
template <typename F>
bool QueueCall(QObject* context, F work)
{
    return QMetaObject::invokeMethod(context, queued_call_detail::Handed<F>(std::move(work)), Qt::QueuedConnection);
}
