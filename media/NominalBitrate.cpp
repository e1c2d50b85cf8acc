/*
 * Estimates a transcode's bit rate and output size from a table of encoder rates. The sample rate
 * picks a band, the channel count a row in it, and the slider position a point between two
 * neighbouring levels. The size estimate builds on that rate.
 */
#include "media/NominalBitrate.h"

#include <algorithm>
#include <iterator>

namespace media {

namespace {

// kbit/s at the qualities -1, 0, 1, ..., 10, as the encoder states them for each band of
// sample rates, mono and stereo.
struct Band {
    int below;  // the band holds the rates below this one
    int mono[12];
    int stereo[12];
};
constexpr Band Bands[] = {
    {9000, {8, 14, 16, 19, 22, 25, 28, 30, 33, 36, 39, 41}, {12, 18, 22, 27, 31, 36, 41, 45, 50, 54, 59, 63}},
    {15000, {12, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47, 49}, {16, 26, 32, 38, 44, 50, 57, 63, 69, 75, 81, 87}},
    {19000, {16, 24, 32, 40, 48, 56, 64, 71, 78, 85, 92, 99}, {24, 34, 45, 56, 66, 77, 88, 104, 121, 138, 155, 171}},
    {26000, {16, 24, 30, 35, 40, 45, 50, 58, 66, 74, 82, 89}, {30, 36, 45, 56, 66, 77, 88, 104, 121, 138, 155, 171}},
    {40000, {30, 42, 52, 64, 72, 78, 86, 92, 110, 120, 140, 189}, {36, 56, 70, 90, 112, 120, 150, 180, 200, 230, 300, 379}},
    {0, {32, 48, 60, 70, 80, 86, 96, 110, 120, 140, 160, 239}, {45, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500}},
};

int interpolate(const int (&levels)[12], int qualityPosition)
{
    const int position = std::clamp(qualityPosition, -10, 100) + 10;  // 0..110
    const int level = position / 10;
    const int within = position % 10;
    // Needed at position 110 too: level is then 11, the last entry, and level + 1 would read past
    // the array.
    if (within == 0)
        return levels[level] * 1000;
    // Tenths times kbit/s, so 100 gives bit/s: slider 15 in the top stereo band gives (80 * 5 + 96
    // * 5) * 100 = 88000.
    return (levels[level] * (10 - within) + levels[level + 1] * within) * 100;
}

}  // namespace

int NominalBitrate(int qualityPosition) { return NominalBitrate(qualityPosition, 2, 44100); }

int NominalBitrate(int qualityPosition, int channels, int rate)
{
    if (rate <= 0)
        rate = 44100;
    // The search leaves out the last band and falls back to it, so its 0 limit is never compared.
    const Band* band = std::find_if(std::begin(Bands), std::end(Bands) - 1, [rate](const Band& b) { return rate < b.below; });
    return interpolate(channels == 1 ? band->mono : band->stereo, qualityPosition);
}

std::uint64_t PredictedTranscodeBytes(double seconds, int channels, int rate, int qualityPosition)
{
    // Written negated so that NaN gives 0 too.
    if (!(seconds > 0))
        return 0;
    return std::uint64_t(seconds * NominalBitrate(qualityPosition, channels, rate) / 8.0 * 1.25) + 64 * 1024;
}

}  // namespace media
