#include "app/ExitDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// A clean-up that hangs (a worker stuck for good) ends the process with the loop's code.
TEST(ExitDeadline, AStuckCleanUpEndsTheProcessWithTheGivenCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitDeadline deadline;
            deadline.arm(200ms, 7);
            std::this_thread::sleep_for(60s);  // the clean-up that never ends
        },
        testing::ExitedWithCode(7), "did not end in time");
}

// A clean-up that ends in time leaves the process alone, also long after the deadline.
TEST(ExitDeadline, ACleanUpInTimeDisarmsIt)
{
    {
        ExitDeadline deadline;
        deadline.arm(200ms, 7);
        deadline.arm(1ms, 8);  // armed once: the first deadline holds
    }
    std::this_thread::sleep_for(400ms);
    SUCCEED() << "still running";
}
