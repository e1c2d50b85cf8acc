#include "media/gst/GstPreroll.h"

#include "media/gst/GstElements.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace media::gst {

namespace {

// Shared with the streaming threads while the preroll runs.
struct PrerollState {
    GstElement* convert = nullptr;
    std::atomic<bool> linked{false};
    std::atomic<bool> otherStreams{false};  // a stream that is not audio (video, subtitles)
    std::mutex mutex;
    QString decoder;
    QString demuxer;
};

void OnPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* state = static_cast<PrerollState*>(data);
    CapsPtr caps(gst_pad_get_current_caps(pad));
    if (!caps)
        caps.reset(gst_pad_query_caps(pad, nullptr));
    if (!caps || gst_caps_is_empty(caps.get()))
        return;
    const gchar* media = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
    if (!g_str_has_prefix(media, "audio/")) {
        state->otherStreams = true;
        return;
    }
    PadPtr sink(gst_element_get_static_pad(state->convert, "sink"));
    if (gst_pad_is_linked(sink.get()))
        return;
    if (GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, sink.get())))
        state->linked = true;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    auto* state = static_cast<PrerollState*>(data);
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory)
        return;
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    const QString name = QString::fromUtf8(GST_OBJECT_NAME(factory));
    std::lock_guard lock(state->mutex);
    if (klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Audio"))
        state->decoder = name;
    else if (klass && (std::strstr(klass, "Demux") || std::strstr(klass, "Parse")) && state->demuxer.isEmpty())
        state->demuxer = name;
}

QString ErrorText(GstMessage* message, bool& readFailed);

// What the GUI thread learns about the preroll: set by queued calls only.
struct Verdict {
    QObject receiver;  // context of the queued calls; dies after the pipeline
    bool done = false;
    QString error;
    bool readFailed = false;
    QEventLoop* loop = nullptr;
};

GstBusSyncReply OnPrerollMessage(GstBus*, GstMessage* message, gpointer data)
{
    // Dropped messages belong to the handler (see GstGraph.cpp).
    const MessagePtr owned(message);
    auto* verdict = static_cast<Verdict*>(data);
    const auto type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_ASYNC_DONE || type == GST_MESSAGE_ERROR) {
        bool readFailed = false;
        const QString error = type == GST_MESSAGE_ERROR ? ErrorText(message, readFailed) : QString();
        QMetaObject::invokeMethod(
            &verdict->receiver,
            [verdict, error, readFailed] {
                if (verdict->done)
                    return;  // the first verdict counts
                verdict->done = true;
                verdict->error = error;
                verdict->readFailed = readFailed;
                if (verdict->loop)
                    verdict->loop->quit();
            },
            Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}

// The error's text; readFailed tells whether reading the file failed (the only resource
// this pipeline has is the file it reads).
QString ErrorText(GstMessage* message, bool& readFailed)
{
    GError* raw = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &raw, &debug);
    ErrorPtr error(raw);
    CharPtr debugText(debug);
    readFailed = error && error->domain == GST_RESOURCE_ERROR
        && (error->code == GST_RESOURCE_ERROR_READ || error->code == GST_RESOURCE_ERROR_OPEN_READ
            || error->code == GST_RESOURCE_ERROR_NOT_FOUND);
    return QString::fromUtf8(error ? error->message : "unknown error");
}

}  // namespace

bool IsRegularNonEmptyFile(const QByteArray& location)
{
    struct stat info {};
    return !location.isEmpty() && ::stat(location.constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size > 0;
}

PrerollResult PrerollAudio(const QByteArray& location, int timeoutMs, const bool* cancel)
{
    PrerollResult result;
    if (!IsRegularNonEmptyFile(location)) {
        result.reason = QStringLiteral("not a regular, non-empty file");
        return result;
    }
    if (!FactoriesAvailable({"filesrc", "queue", "decodebin", "audioconvert", "audioresample", "fakesink"})) {
        result.reason = QStringLiteral("GStreamer elements are missing");
        return result;
    }
    // Declared before the pipeline, so that they outlive its threads.
    PrerollState state;
    Verdict verdict;
    Pipeline pipeline(gst_pipeline_new("preroll"));
    GstElement* src = MakeElement("filesrc");
    // The queue makes the parsers read from the front of the file as a stream: pulling,
    // some of them (wavparse) first walk the whole file, which for a file of gigabytes
    // takes longer than the check may.
    GstElement* feed = MakeElement("queue");
    GstElement* decode = MakeElement("decodebin");
    GstElement* convert = MakeElement("audioconvert");
    GstElement* resample = MakeElement("audioresample");
    GstElement* sink = MakeElement("fakesink");
    if (!src || !feed || !decode || !convert || !resample || !sink) {
        for (GstElement* e : {src, feed, decode, convert, resample, sink})
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        result.reason = QStringLiteral("GStreamer elements are missing");
        return result;
    }
    gst_bin_add_many(pipeline.bin(), src, feed, decode, convert, resample, sink, nullptr);
    g_object_set(src, "location", location.constData(), nullptr);
    g_object_set(sink, "sync", FALSE, "enable-last-sample", TRUE, nullptr);
    state.convert = convert;
    g_signal_connect(decode, "pad-added", G_CALLBACK(OnPadAdded), &state);
    g_signal_connect(pipeline.get(), "deep-element-added", G_CALLBACK(OnElementAdded), &state);
    if (!gst_element_link_many(src, feed, decode, nullptr) || !gst_element_link_many(convert, resample, sink, nullptr)) {
        result.reason = QStringLiteral("cannot link the decoding chain");
        return result;
    }

    // The verdict arrives from the streaming threads as a queued call; meanwhile the
    // event loop runs, so the window stays responsive while plugins load and typefinding
    // reads the file.
    BusPtr bus(gst_element_get_bus(pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), OnPrerollMessage, &verdict, nullptr);
    if (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE && !verdict.done) {
        verdict.done = true;
        verdict.error = QStringLiteral("cannot start decoding");
    }
    if (!verdict.done) {
        QEventLoop loop;
        verdict.loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QTimer watch;
        if (cancel) {
            QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
                if (*cancel)
                    loop.quit();
            });
            watch.start(100);
        }
        if (!verdict.done && !(cancel && *cancel))
            loop.exec();
        verdict.loop = nullptr;
    }
    if (!verdict.done && cancel && *cancel) {
        result.cancelled = true;
        result.reason = QStringLiteral("stopped");
        return result;
    }
    if (!verdict.done) {
        result.timedOut = true;
        result.reason = QStringLiteral("no decoded audio within %1 s").arg(timeoutMs / 1000.0);
        return result;
    }
    // Streams were found, and none of them is audio: the file is not music, not damaged.
    result.noAudio = state.otherStreams && !state.linked;
    if (!verdict.error.isEmpty()) {
        result.reason = verdict.error;
        result.readFailed = verdict.readFailed;
        return result;
    }
    SamplePtr sample;
    {
        GstSample* raw = nullptr;
        g_object_get(sink, "last-sample", &raw, nullptr);
        sample.reset(raw);
    }
    if (!state.linked || !sample) {
        result.reason = QStringLiteral("no audio in the file");
        return result;
    }
    pipeline.reset();  // joins the streaming threads before the state is read
    result.ok = true;
    result.decoder = !state.decoder.isEmpty() ? state.decoder
        : !state.demuxer.isEmpty()             ? state.demuxer
                                               : QStringLiteral("decodebin");
    return result;
}

}  // namespace media::gst
