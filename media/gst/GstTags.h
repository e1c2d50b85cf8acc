#pragma once
// The tags a transcode carries from the source into the Ogg file.
#include "media/gst/GstHandles.h"

#include <QByteArray>

namespace media::gst {

// Rewrites each tag event that passes the pad: every tag that describes the music (text,
// numbers, dates, ReplayGain, MusicBrainz ids, names GStreamer only knows as extended
// comments) goes on; what describes the source's encoding (codec, bitrate, encoder,
// container) and binary data do not. The front cover, else the first picture, goes on
// once, made small by PlayerCover; a picture that cannot be read is left out with a
// warning on the bus. A source that brings no picture before its first sound takes the
// cover of its folder (FolderCover), if any, made small the same way. 'source' is the
// source's path; empty for none.
void InstallTagFilter(GstPad* pad, const QByteArray& source);

}  // namespace media::gst
