// The serial worker runs work in the order it is handed over, one piece at a time, and a
// call that goes away before its work has run never runs it; one that goes while its work
// runs waits for it, and its end is never heard of.
#include "core/SerialWorker.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

TEST(SerialWorker, RunsWorkInOrderOneAtATimeAndTellsEachEndOnTheCallersThread)
{
    auto worker = std::make_shared<SerialWorker>();
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<int> atOnce{0}, mostAtOnce{0};
    std::vector<int> ended;
    std::vector<std::unique_ptr<WorkerCall>> calls;
    for (int i = 0; i < 50; ++i) {
        calls.push_back(std::make_unique<WorkerCall>(worker));
        calls.back()->start(
            [&, i] {
                mostAtOnce = std::max(mostAtOnce.load(), ++atOnce);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                {
                    const std::lock_guard lock(mutex);
                    ran.push_back(i);
                }
                --atOnce;
            },
            [&, i] {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                ended.push_back(i);
            });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 50; }, 10000));
    std::vector<int> order(50);
    for (int i = 0; i < 50; ++i)
        order[std::size_t(i)] = i;
    EXPECT_EQ(ran, order);
    EXPECT_EQ(ended, order);
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(SerialWorker, ACallGoneBeforeItsWorkRanNeverRunsItAndOneGoneMidWayWaitsForIt)
{
    auto worker = std::make_shared<SerialWorker>();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstStarted{false}, firstFinished{false}, secondRan{false};
    bool endHeard = false;
    auto first = std::make_unique<WorkerCall>(worker);
    first->start(
        [&] {
            firstStarted = true;
            released.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            firstFinished = true;
        },
        [&] { endHeard = true; });
    auto second = std::make_unique<WorkerCall>(worker);
    second->start([&] { secondRan = true; }, [&] { endHeard = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstStarted.load(); }, 5000));

    second.reset();  // still waiting behind the first: it never runs
    release.set_value();
    first.reset();   // under way: the reset waits until it has finished
    EXPECT_TRUE(firstFinished);
    QTest::qWait(100);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(endHeard) << "the end of a call that is gone is not told";
}
