#include "media/NominalBitrate.h"

#include <algorithm>

namespace media {

int NominalBitrate(int qualityPosition)
{
    // kbit/s at the qualities -1, 0, 1, ..., 10.
    static constexpr int levels[] = {45, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};
    const int position = std::clamp(qualityPosition, -10, 100) + 10;  // 0..110
    const int level = position / 10;
    const int within = position % 10;
    if (within == 0)
        return levels[level] * 1000;
    return (levels[level] * (10 - within) + levels[level + 1] * within) * 100;
}

}  // namespace media
