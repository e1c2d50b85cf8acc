#pragma once
// The bit rate a Vorbis stream has on average at a quality slider position.

namespace media {

// Bits per second at slider position 'qualityPosition' (ten times the Vorbis quality,
// -10..100): about 45 kbit/s at quality -1, 64 at 0, 80 at 1, 96, 112, 128, 160, 192, 224,
// 256, 320 and 500 at 10, linear between the levels. Positions outside are clamped.
int NominalBitrate(int qualityPosition);

}  // namespace media
