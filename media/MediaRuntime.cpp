/*
 * Hands out the media runtime in use: the override while one is set, else a GStreamer one made on
 * first use.
 */
#include "media/GraphContract.h"
#include "media/gst/GstElements.h"
#include "media/gst/GstRuntime.h"

namespace media {

namespace {
IMediaRuntime* g_override = nullptr;
}  // namespace

IMediaRuntime& MediaRuntime()
{
    if (g_override)
        return *g_override;
    gst::EnsureGstInit();
    static gst::GstRuntime runtime;
    return runtime;
}

// Not owned here; null brings the GStreamer runtime back.
void setMediaRuntime(IMediaRuntime* runtime) { g_override = runtime; }

}  // namespace media
