#include "media/EncoderCheck.h"

// Placeholder until the encoder check lands.
void EnsureVorbisEncoder() {}
