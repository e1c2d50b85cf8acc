#pragma once
// A source's length and the tags that tell songs apart, read by TagLib from the file's
// headers and tag blocks, without decoding anything: a millisecond or so a file, where
// GStreamer's discoverer has to start a decoder.
#include "media/SongInfo.h"

#include <QByteArray>

#include <optional>

namespace media {

// Nothing when TagLib does not know the format or cannot tell the length; the caller then
// asks GStreamer.
std::optional<SongInfo> ReadSourceTags(const QByteArray& nativePath);

}  // namespace media
