#pragma once
// The audio file extensions that the installed media runtime can decode, decided once
// from its registry: what a dropped folder may contribute to the queue.
#include <QSet>
#include <QString>

// Lower-case extensions without the dot, e.g. "mp3", "flac". Always holds "ogg".
const QSet<QString>& DecodableAudioExtensions();
