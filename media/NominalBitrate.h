#pragma once
// The bit rate a Vorbis stream has on average at a quality slider position, and what a
// transcode may therefore write.
#include <cstdint>

namespace media {

// Bits per second at slider position 'qualityPosition' (ten times the Vorbis quality,
// -10..100) for stereo at 44.1 or 48 kHz: about 45 kbit/s at quality -1, 64 at 0, 80 at 1,
// 96, 112, 128, 160, 192, 224, 256, 320 and 500 at 10, linear between the levels.
// Positions outside are clamped.
int NominalBitrate(int qualityPosition);

// The same for the channels (1 or 2) and the sample rate the encoder is given: the
// encoder's own nominal rates at whole quality levels for the band of rates it sets up
// for (8, 11, 16, 22, 32 and 44 kHz), straight lines between them. Mono and low rates
// take far less than stereo at 44.1 kHz. Unknown (0) channels count as stereo, an unknown
// rate as 44.1 kHz.
int NominalBitrate(int qualityPosition, int channels, int rate);

// What a transcode of 'seconds' of audio with 'channels' and 'rate' as the encoder gets
// them may write at 'qualityPosition': the nominal rate with a quarter more for passages
// that take more than the average, plus 64 KiB for the headers and a cover. 0 when the
// length is not known.
std::uint64_t PredictedTranscodeBytes(double seconds, int channels, int rate, int qualityPosition);

}  // namespace media
