#pragma once
// Checks at window show that the Vorbis encoder and Ogg multiplexer are available;
// otherwise starts the installer found beside the program or tells the user.
void EnsureVorbisEncoder();
