// The nominal bit rate of each slider position: the encoder's figures at whole quality
// levels, straight lines between them, the ends beyond the range.
#include "media/NominalBitrate.h"

#include <gtest/gtest.h>

TEST(NominalBitrate, WholeLevelsBetweenAndBeyond)
{
    const struct {
        int position;
        int bitsPerSecond;
    } cases[] = {
        {-10, 45000}, {0, 64000},   {10, 80000},  {20, 96000},  {30, 112000}, {40, 128000},
        {50, 160000}, {60, 192000}, {70, 224000}, {80, 256000}, {90, 320000}, {100, 500000},
        {-5, 54500},  {15, 88000},  {25, 104000}, {1, 65600},   {99, 482000},
        {-11, 45000}, {-1000, 45000}, {101, 500000}, {1000, 500000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::NominalBitrate(c.position), c.bitsPerSecond) << c.position;
    for (int position = -10; position < 100; ++position)
        EXPECT_LT(media::NominalBitrate(position), media::NominalBitrate(position + 1)) << position;
}

// Mono and low rates by the encoder's own figures; what is not known counts as stereo at
// 44.1 kHz.
TEST(NominalBitrate, ChannelsAndRateTheEncoderGets)
{
    const struct {
        int position, channels, rate, bitsPerSecond;
    } cases[] = {
        {10, 1, 16000, 32000}, {10, 2, 16000, 45000}, {10, 1, 22050, 30000}, {10, 2, 22050, 45000},
        {10, 1, 44100, 60000}, {10, 1, 48000, 60000}, {30, 2, 48000, 112000}, {30, 1, 32000, 72000},
        {-10, 1, 8000, 8000},  {15, 1, 11025, 24500}, {10, 0, 0, 80000},     {10, 2, 0, 80000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::NominalBitrate(c.position, c.channels, c.rate), c.bitsPerSecond)
            << c.position << " " << c.channels << " " << c.rate;
    // An hour of mono at 16 kHz fits on a 32 MB player with room to spare.
    EXPECT_LT(media::PredictedTranscodeBytes(3600, 1, 16000, 10), std::uint64_t(20) << 20);
    EXPECT_EQ(media::PredictedTranscodeBytes(0, 1, 16000, 10), 0u);
}
