/*
 * Caps a source's format at 48 kHz stereo; lower values, 0 included, pass unchanged.
 */
#include "media/PlayableFormat.h"

namespace media {

int PlayableRate(int sourceRate)
{
    constexpr int highest = 48000;
    constexpr int cdRate = 44100;
    if (sourceRate <= highest)
        return sourceRate;
    // 192000 leaves 15600, so it becomes 48000.
    return sourceRate % cdRate == 0 ? cdRate : highest;
}

int PlayableChannels(int sourceChannels) { return sourceChannels > 2 ? 2 : sourceChannels; }

}  // namespace media
