#include "media/gst/GstPreroll.h"
#include "core/QueuedCall.h"

#include "media/gst/GstElements.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

#include <cstring>
#include <mutex>

namespace media::gst {

// Shared with the streaming threads while the preroll runs. Every access holds the mutex,
// the setting up included: GStreamer hands the started pipeline to threads of its own pool
// through locks ThreadSanitizer cannot see, so the mutex is what shows it that the window
// thread's writes come before the streaming threads' reads, and theirs before the verdict
// and before the state goes.
struct PrerollPadState {
    std::mutex mutex;
    GstElement* convert = nullptr;
    bool linked = false;
    bool otherStreams = false;  // a stream that is not audio (video, subtitles)
    QString decoder;
    QString demuxer;
};

namespace {

void OnPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* state = static_cast<PrerollPadState*>(data);
    GstElement* convert = nullptr;
    {
        const std::lock_guard lock(state->mutex);
        convert = state->convert;
    }
    CapsPtr caps(gst_pad_get_current_caps(pad));
    if (!caps)
        caps.reset(gst_pad_query_caps(pad, nullptr));
    if (!caps || gst_caps_is_empty(caps.get()))
        return;
    const gchar* media = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
    if (!g_str_has_prefix(media, "audio/")) {
        const std::lock_guard lock(state->mutex);
        state->otherStreams = true;
        return;
    }
    // Linked outside the lock: linking takes GStreamer's own locks.
    PadPtr sink(gst_element_get_static_pad(convert, "sink"));
    if (gst_pad_is_linked(sink.get()))
        return;
    if (GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, sink.get()))) {
        const std::lock_guard lock(state->mutex);
        state->linked = true;
    }
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    auto* state = static_cast<PrerollPadState*>(data);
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


namespace {

// What kinds of streams the elements inside 'bin' have found so far, from the caps on
// their output pads: each demuxer's and each parser's or decoder's. The typefinder's
// say what the whole file looks like (text, say), not what streams it holds.
// Read once the verdict is in, when the file's streams are all known; the pads' signals,
// which the streaming threads emit, may still be under way then.
void FoundStreams(GstElement* bin, bool& audio, bool& other)
{
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    bool more = true;
    while (more) {
        switch (gst_iterator_next(elements, &item)) {
        case GST_ITERATOR_OK: {
            auto* element = GST_ELEMENT(g_value_get_object(&item));
            GstElementFactory* factory = gst_element_get_factory(element);
            if (factory && g_str_equal(GST_OBJECT_NAME(factory), "typefind")) {
                g_value_reset(&item);
                break;
            }
            GstIterator* pads = gst_element_iterate_src_pads(element);
            GValue padItem = G_VALUE_INIT;
            while (gst_iterator_next(pads, &padItem) == GST_ITERATOR_OK) {
                CapsPtr caps(gst_pad_get_current_caps(GST_PAD(g_value_get_object(&padItem))));
                g_value_reset(&padItem);
                if (!caps || gst_caps_is_empty(caps.get()) || gst_caps_is_any(caps.get()))
                    continue;
                const gchar* kind = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
                if (g_str_has_prefix(kind, "audio/"))
                    audio = true;
                else if (g_str_has_prefix(kind, "video/") || g_str_has_prefix(kind, "image/")
                         || g_str_has_prefix(kind, "text/") || g_str_has_prefix(kind, "subpicture/")
                         || g_str_has_prefix(kind, "closedcaption/"))
                    other = true;
            }
            g_value_unset(&padItem);
            gst_iterator_free(pads);
            g_value_reset(&item);
            break;
        }
        case GST_ITERATOR_RESYNC:
            gst_iterator_resync(elements);
            break;
        default:
            more = false;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

}  // namespace

// One check: the pipeline, what its threads find, and the verdict's way back.
struct PrerollCheck::Check {
    PrerollPadState state;
    QObject receiver;  // context of the queued calls from the streaming threads
    QTimer timeout;
    Done done;
    bool concluded = false;
    GstElement* decode = nullptr;  // inside pipeline
    GstElement* sink = nullptr;    // inside pipeline
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    Pipeline pipeline;  // declared last: its threads stop before the rest goes

    Check() = default;
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;
    ~Check()
    {
        pipeline.reset();  // joins the streaming threads
        const std::lock_guard joined(state.mutex);  // after their last use of the state
    }
    void verdict(const QString& error, bool readFailed);
    // Ends the check with 'result': stops the pipeline and hands the result to 'done' from
    // the event loop.
    void conclude(PrerollResult result);
};

namespace {

GstBusSyncReply OnPrerollMessage(GstBus*, GstMessage* message, gpointer data)
{
    // Dropped messages belong to the handler (see GstGraph.cpp).
    const MessagePtr owned(message);
    const auto type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_ASYNC_DONE || type == GST_MESSAGE_ERROR) {
        bool readFailed = false;
        const QString error = type == GST_MESSAGE_ERROR ? ErrorText(message, readFailed) : QString();
        auto* check = static_cast<PrerollCheck::Check*>(data);
        // Dropped with the receiver, which the check holds past its pipeline's threads.
        QueueCall(&check->receiver, [check, error, readFailed] { check->verdict(error, readFailed); });
    }
    return GST_BUS_DROP;
}

// Calls f from the event loop unless the owner of 'alive' has gone by then.
void Later(const std::shared_ptr<int>& alive, std::function<void()> f)
{
    QTimer::singleShot(0, [weak = std::weak_ptr<int>(alive), f = std::move(f)] {
        if (!weak.expired())
            f();
    });
}

}  // namespace

void PrerollCheck::Check::conclude(PrerollResult result)
{
    if (concluded)
        return;
    concluded = true;
    timeout.stop();
    pipeline.reset();  // joins the streaming threads
    decode = sink = nullptr;
    Later(alive, [this, result] {
        if (Done call = std::move(done))
            call(result);  // may destroy the check: nothing follows
    });
}

void PrerollCheck::Check::verdict(const QString& error, bool readFailed)
{
    if (concluded)
        return;  // the first verdict counts
    PrerollResult result;
    // Streams were found, and none of them is audio: the file is not music, not damaged.
    // The pads the streaming threads announced may lag behind the verdict; what the
    // elements hold now is complete.
    bool audio = false;
    bool linked = false;
    bool other = false;
    {
        const std::lock_guard lock(state.mutex);
        linked = state.linked;
        other = state.otherStreams;
    }
    if (!linked && decode)
        FoundStreams(decode, audio, other);
    result.noAudio = !linked && !audio && other;
    if (!error.isEmpty()) {
        result.reason = error;
        result.readFailed = readFailed;
        return conclude(result);
    }
    SamplePtr sample;
    {
        GstSample* raw = nullptr;
        g_object_get(sink, "last-sample", &raw, nullptr);
        sample.reset(raw);
    }
    if (!linked || !sample) {
        result.reason = QStringLiteral("no audio in the file");
        return conclude(result);
    }
    pipeline.reset();  // joins the streaming threads before the state is read
    result.ok = true;
    {
        std::lock_guard lock(state.mutex);
        result.decoder = !state.decoder.isEmpty() ? state.decoder
            : !state.demuxer.isEmpty()             ? state.demuxer
                                                   : QStringLiteral("decodebin");
    }
    conclude(result);
}

PrerollCheck::PrerollCheck(DebugLog& log) : m_log(log) {}
PrerollCheck::~PrerollCheck() = default;

bool PrerollCheck::running() const { return m_check && !m_check->concluded; }

void PrerollCheck::cancel()
{
    if (!running())
        return;
    PrerollResult result;
    result.cancelled = true;
    result.reason = QStringLiteral("stopped");
    m_check->conclude(result);
}

void PrerollCheck::start(const QByteArray& location, int timeoutMs, Done done)
{
    m_check = std::make_unique<Check>();
    Check& check = *m_check;
    check.done = std::move(done);
    PrerollResult refused;
    if (!IsRegularNonEmptyFile(location)) {
        refused.reason = QStringLiteral("not a regular, non-empty file");
        return check.conclude(refused);
    }
    if (!FactoriesAvailable(m_log, {"filesrc", "queue", "decodebin", "audioconvert", "audioresample", "fakesink"})) {
        refused.reason = QStringLiteral("GStreamer elements are missing");
        return check.conclude(refused);
    }
    check.pipeline = Pipeline(gst_pipeline_new("preroll"));
    GstElement* src = MakeElement(m_log, "filesrc");
    // The queue makes the parsers read from the front of the file as a stream: pulling,
    // some of them (wavparse) first walk the whole file, which for a file of gigabytes
    // takes longer than the check may.
    GstElement* feed = MakeElement(m_log, "queue");
    GstElement* decode = MakeElement(m_log, "decodebin");
    GstElement* convert = MakeElement(m_log, "audioconvert");
    GstElement* resample = MakeElement(m_log, "audioresample");
    GstElement* sink = MakeElement(m_log, "fakesink");
    if (!src || !feed || !decode || !convert || !resample || !sink) {
        for (GstElement* e : {src, feed, decode, convert, resample, sink})
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        refused.reason = QStringLiteral("GStreamer elements are missing");
        return check.conclude(refused);
    }
    gst_bin_add_many(check.pipeline.bin(), src, feed, decode, convert, resample, sink, nullptr);
    g_object_set(src, "location", location.constData(), nullptr);
    g_object_set(sink, "sync", FALSE, "enable-last-sample", TRUE, nullptr);
    {
        // Published before the pipeline starts (see PrerollPadState).
        const std::lock_guard lock(check.state.mutex);
        check.state.convert = convert;
    }
    check.decode = decode;
    check.sink = sink;
    g_signal_connect(decode, "pad-added", G_CALLBACK(OnPadAdded), &check.state);
    g_signal_connect(check.pipeline.get(), "deep-element-added", G_CALLBACK(OnElementAdded), &check.state);
    if (!gst_element_link_many(src, feed, decode, nullptr) || !gst_element_link_many(convert, resample, sink, nullptr)) {
        refused.reason = QStringLiteral("cannot link the decoding chain");
        return check.conclude(refused);
    }

    // The verdict arrives from the streaming threads as a queued call; meanwhile the
    // event loop runs on, while plugins load and typefinding reads the file.
    BusPtr bus(gst_element_get_bus(check.pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), OnPrerollMessage, &check, nullptr);
    check.timeout.setSingleShot(true);
    QObject::connect(&check.timeout, &QTimer::timeout, &check.receiver, [&check, timeoutMs] {
        PrerollResult late;
        late.timedOut = true;
        late.reason = QStringLiteral("no decoded audio within %1 s").arg(timeoutMs / 1000.0);
        check.conclude(late);
    });
    check.timeout.start(timeoutMs);
    if (gst_element_set_state(check.pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // The error that made it fail, if one came, is on its way and counts first.
        QMetaObject::invokeMethod(
            &check.receiver, [&check] { check.verdict(QStringLiteral("cannot start decoding"), false); },
            Qt::QueuedConnection);
    }
}

}  // namespace media::gst
