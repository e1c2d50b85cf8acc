#pragma once
// The bit rate a Vorbis encoding aims at for a quality, as the slider sets it: position
// = ten times the quality, from -10 (quality -1.0) to 100 (quality 10.0). Used to tell
// the user what a quality means and to foresee how large a transcode will be.
namespace media {

// Nominal bits per second of stereo 44.1 kHz Vorbis at that position: the encoder's
// figures at whole quality levels, linear between them; positions outside the range count
// as its ends.
int NominalBitrate(int qualityPosition);

}  // namespace media
