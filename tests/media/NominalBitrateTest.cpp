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
