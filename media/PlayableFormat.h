#pragma once
// What a portable player can play: the sample rate and channel count a transcode writes
// for a source of a given rate and channel count.

namespace media {

// Rates up to 48 kHz stay. Above that a rate of the 44.1 kHz family (88.2, 176.4 kHz...)
// becomes 44.1 kHz and any other becomes 48 kHz, so the conversion is an exact division
// wherever it can be.
int PlayableRate(int sourceRate);

// Mono and stereo stay; more channels are mixed down to stereo.
int PlayableChannels(int sourceChannels);

}  // namespace media
