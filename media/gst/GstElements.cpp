/*
 * Turns factory names into GStreamer elements and logs each missing one with the plugin that
 * brings it. The functions that need GStreamer initialise it themselves, so callers may start with
 * whichever they like. The audio renderer is a single autoaudiosink or a bin parsed from the
 * environment, and RendererIsSilent later walks its children to see what was really chosen.
 */
#include "media/gst/GstElements.h"
#include "platform/NativePath.h"

#include "core/DebugLog.h"

#include <QFile>

#include <cstring>
#include <mutex>

namespace media::gst {

namespace {

// Where each element we use comes from, for the missing-plugin hint.
const char* PluginHint(const char* factory)
{
    struct Hint {
        const char* factory;
        const char* plugin;
    };
    static const Hint hints[] = {
        {"filesrc", "coreelements (gstreamer1.0 core)"},
        {"filesink", "coreelements (gstreamer1.0 core)"},
        {"fdsink", "coreelements (gstreamer1.0 core)"},
        {"fakesink", "coreelements (gstreamer1.0 core)"},
        {"queue", "coreelements (gstreamer1.0 core)"},
        {"capsfilter", "coreelements (gstreamer1.0 core)"},
        {"decodebin", "playback (gstreamer1.0-plugins-base)"},
        {"audioconvert", "audioconvert (gstreamer1.0-plugins-base)"},
        {"audioresample", "audioresample (gstreamer1.0-plugins-base)"},
        {"audiorate", "audiorate (gstreamer1.0-plugins-base)"},
        {"vorbisenc", "vorbis (gstreamer1.0-plugins-base)"},
        {"oggmux", "ogg (gstreamer1.0-plugins-base)"},
        {"autoaudiosink", "autodetect (gstreamer1.0-plugins-good)"},
    };
    for (const Hint& h : hints)
        if (std::strcmp(h.factory, factory) == 0)
            return h.plugin;
    // A factory without a row in the table still gets a log line, but the line names its plugin as
    // "unknown".
    return "unknown";
}

void LogMissing(DebugLog& log, const char* factory)
{
    log.write(QStringLiteral("GStreamer element %1 is missing: install the plugin %2")
                 .arg(QLatin1String(factory), QLatin1String(PluginHint(factory))));
}

}  // namespace

void EnsureGstInit()
{
    // GStreamer's registry and its initialisation are the process's own: once per process
    // is what gst_init asks for, whoever calls first.
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

bool FactoriesAvailable(DebugLog& log, std::initializer_list<const char*> factories)
{
    EnsureGstInit();
    bool all = true;
    for (const char* name : factories) {
        FactoryPtr factory(gst_element_factory_find(name));
        if (!factory) {
            LogMissing(log, name);
            // The loop goes on after a miss, so one call logs every missing element.
            all = false;
        }
    }
    return all;
}

// The new element has a floating reference: gst_bin_add takes it over, and a caller that drops the
// element instead must sink it before the unref.
GstElement* MakeElement(DebugLog& log, const char* factory, const char* name)
{
    EnsureGstInit();
    GstElement* element = gst_element_factory_make(factory, name);
    if (!element)
        LogMissing(log, factory);
    return element;
}

GstElement* MakeAudioRenderer(DebugLog& log)
{
    // A value of nothing but spaces counts as unset and gives autoaudiosink.
    const QByteArray description = qgetenv("TUNEWELL_AUDIO_SINK").trimmed();
    if (description.isEmpty())
        return MakeElement(log, "autoaudiosink");
    EnsureGstInit();
    GError* raw = nullptr;
    // TRUE makes ghost pads for unlinked pads, so the bin can be linked like a single element.
    GstElement* bin = gst_parse_bin_from_description(description.constData(), TRUE, &raw);
    ErrorPtr error(raw);
    // The parser can return a bin and an error together; such a half-understood description is
    // refused too.
    if (!bin || error) {
        log.write(QStringLiteral("TUNEWELL_AUDIO_SINK is not a usable sink: %1")
                     .arg(QString::fromUtf8(error ? error->message : "no element")));
        if (bin)
            gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    return bin;
}

// With the setting present, a renderer is built and thrown away to prove that the description
// parses; otherwise a factory lookup is enough. Neither opens a device.
bool AudioRendererAvailable(DebugLog& log)
{
    if (!qgetenv("TUNEWELL_AUDIO_SINK").trimmed().isEmpty()) {
        GstElement* renderer = MakeAudioRenderer(log);
        if (!renderer)
            return false;
        gst_object_unref(gst_object_ref_sink(renderer));
        return true;
    }
    return FactoriesAvailable(log, {"autoaudiosink"});
}

bool RendererIsSilent(GstElement* renderer)
{
    if (!renderer || !GST_IS_BIN(renderer))
        return false;
    bool silent = false;
    // The walk is recursive because a parsed description may hold autoaudiosink inside the outer
    // bin, with the real sink one level further down.
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(renderer));
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(it, &item)) {
        case GST_ITERATOR_OK: {
            auto* child = GST_ELEMENT(g_value_get_object(&item));
            GstElementFactory* factory = gst_element_get_factory(child);
            // This returns a reference of its own, unlike the factory lookups, so it has to be
            // given back below.
            GstObject* parent = gst_object_get_parent(GST_OBJECT(child));
            const bool inAuto = parent && gst_element_get_factory(GST_ELEMENT(parent))
                && std::strcmp(GST_OBJECT_NAME(gst_element_get_factory(GST_ELEMENT(parent))), "autoaudiosink") == 0;
            if (parent)
                gst_object_unref(parent);
            // The parent must be autoaudiosink: a fakesink asked for by name in
            // TUNEWELL_AUDIO_SINK is not a fallback and gives false.
            if (inAuto && factory && std::strcmp(GST_OBJECT_NAME(factory), "fakesink") == 0)
                silent = true;
            g_value_reset(&item);
            break;
        }
        // The bin's children changed during the walk, so it starts again; a fake sink already
        // found stays counted.
        case GST_ITERATOR_RESYNC:
            gst_iterator_resync(it);
            break;
        default:
            done = true;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return silent;
}

QByteArray LocationBytes(const QString& path) { return NativePath(path); }

}  // namespace media::gst
