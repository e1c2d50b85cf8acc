#pragma once
// Element creation for the GStreamer graph: checked factories (a missing one names its
// plugin in the log) and the audio renderer.
#include "media/gst/GstHandles.h"

#include "core/DebugLog.h"

#include <QString>

namespace media::gst {

// Initialises GStreamer once per process; safe to call from anywhere, any number of times.
void EnsureGstInit();

// True when every factory named is installed; logs each missing one with its plugin.
bool FactoriesAvailable(DebugLog& log, std::initializer_list<const char*> factories);

// A new element of that factory, or null (and a log line naming the plugin).
GstElement* MakeElement(DebugLog& log, const char* factory, const char* name = nullptr);

// The audio renderer: TUNEWELL_AUDIO_SINK parsed as a sink description when set (only
// that setting ever reaches the parser), else autoaudiosink. Null on failure (logged).
GstElement* MakeAudioRenderer(DebugLog& log);
bool AudioRendererAvailable(DebugLog& log);

// True when an autoaudiosink inside the renderer found no device and fell back to a fake
// sink, i.e. nothing can be heard. Meaningful once the renderer is at least READY.
bool RendererIsSilent(GstElement* renderer);

// Path bytes for a location property: the file system's encoding of the name.
QByteArray LocationBytes(const QString& path);

}  // namespace media::gst
