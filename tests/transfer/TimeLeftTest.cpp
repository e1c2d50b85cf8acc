// The time-left estimate and how it reads.
#include "transfer/TimeLeft.h"

#include <gtest/gtest.h>

TEST(TimeLeft, EstimatesFromThePaceOfThisRun)
{
    using D = std::optional<double>;
    const struct { RunPace pace; double rest; QList<D> queued; D expected; } cases[] = {
        {{60, 2}, 30, {}, 1.0},                  // 30x real time: 30 s of audio in 1 s
        {{60, 2}, 30, {D(90), D(180)}, 10.0},    // plus 270 s queued
        {{10, 10}, 0, {D(5)}, 5.0},              // real time
        {{60, 0.5}, 30, {}, std::nullopt},       // too early to tell
        {{0, 5}, 30, {}, std::nullopt},          // nothing encoded yet
        {{60, 2}, 30, {D(90), D()}, std::nullopt},  // a queued duration still unknown
        {{60, 2}, -4, {}, 0.0},                  // past the reported duration
    };
    for (const auto& c : cases) {
        const D got = EstimateSecondsLeft(c.pace, c.rest, c.queued);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.pace.encodedAudioSeconds << "/" << c.pace.elapsedSeconds;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(TimeLeft, ReadsAsAPersonWouldSayIt)
{
    const struct { double seconds; const char* text; } cases[] = {
        {0, "about 5 s left"},          {3, "about 5 s left"},        {44, "about 45 s left"},
        {59, "about 1 min left"},       {80, "about 1 min 20 s left"}, {81, "about 1 min 25 s left"},
        {599, "about 10 min left"},     {601, "about 11 min left"},    {3600, "about 1 h left"},
        {3725, "about 1 h 3 min left"}, {-2, "about 5 s left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(c.seconds).toStdString(), c.text) << c.seconds;
    EXPECT_EQ(RunProgressText(3, 12, 80).toStdString(), "File 3 of 12, about 1 min 20 s left");
}
