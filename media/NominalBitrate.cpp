#include "media/NominalBitrate.h"

#include <algorithm>

namespace media {

int NominalBitrate(int qualityPosition)
{
    // kbit/s at quality -1, 0, 1, ... 10.
    static constexpr int Levels[] = {45, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};
    const int position = std::clamp(qualityPosition, -10, 100) + 10;  // 0 .. 110
    const int level = std::min(position / 10, 10);
    const int within = position - level * 10;  // 0 .. 10
    const int kbps10 = Levels[level] * (10 - within) + (within > 0 ? Levels[level + 1] * within : 0);
    return kbps10 * 100;  // tenths of kbit/s -> bit/s
}

}  // namespace media
