/*
 * Mixes four test sources, passes the mix through conversion and encoding, and writes it to a
 * file, blocking the caller until the stream ends, fails or times out. Each source is held to one
 * format and a fixed number of buffers, so the stream ends by itself. Elements belong to the
 * pipeline as soon as they are made.
 */
#include "BenchSignal.h"

#include "media/gst/GstHandles.h"

#include <QFile>

namespace {

// Makes an element inside the pipeline, which then owns it; nullptr if the factory is missing.
GstElement* Make(const media::gst::Pipeline& pipeline, const char* factory)
{
    // A null name lets GStreamer pick a unique one, so several elements of one factory can share
    // the pipeline.
    GstElement* e = gst_element_factory_make(factory, nullptr);
    if (e)
        gst_bin_add(pipeline.bin(), e);
    return e;
}

}  // namespace

bool Generate(const QString& path, double seconds, bool mp3)
{
    using namespace media::gst;
    Pipeline pipeline(gst_pipeline_new("signal"));
    GstElement* mixer = Make(pipeline, "audiomixer");
    struct Voice {
        int wave;
        double freq;
        double volume;
    } voices[] = {{6 /* pink noise */, 0, 0.25}, {0 /* sine */, 440, 0.3}, {0, 1250, 0.15}, {8 /* ticks */, 880, 0.3}};
    const int perBuffer = 4410;
    // A buffer lasts 0.1 s, so the length is rounded to the nearest tenth: 180 s gives
    // int(1800.5), which is 1800 buffers.
    const int buffers = int(seconds * 44100 / perBuffer + 0.5);
    const CapsPtr caps(gst_caps_from_string("audio/x-raw,format=S16LE,rate=44100,channels=2,layout=interleaved"));
    for (const Voice& v : voices) {
        GstElement* src = Make(pipeline, "audiotestsrc");
        GstElement* filter = Make(pipeline, "capsfilter");
        if (!src || !filter)
            return false;
        g_object_set(src, "wave", v.wave, "volume", v.volume, "samplesperbuffer", perBuffer, "num-buffers", buffers,
                     nullptr);
        if (v.freq > 0)
            g_object_set(src, "freq", v.freq, nullptr);
        g_object_set(filter, "caps", caps.get(), nullptr);
        gst_element_link_many(src, filter, mixer, nullptr);
    }
    GstElement* convert = Make(pipeline, "audioconvert");
    GstElement* encoder = Make(pipeline, mp3 ? "lamemp3enc" : "wavenc");
    GstElement* sink = Make(pipeline, "filesink");
    if (!mixer || !convert || !encoder || !sink)
        return false;
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    if (!gst_element_link_many(mixer, convert, encoder, sink, nullptr))
        return false;
    const BusPtr bus(gst_element_get_bus(pipeline.get()));
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    // Errors after the start arrive here; a null message means 300 seconds passed with neither end
    // nor error, and counts as failure.
    const MessagePtr m(gst_bus_timed_pop_filtered(bus.get(), 300 * GST_SECOND,
                                                  GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    return m && GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_EOS;
}
