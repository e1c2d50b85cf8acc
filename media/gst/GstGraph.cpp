#include "media/gst/GstGraph.h"
#include "core/QueuedCall.h"

#include "core/DebugLog.h"
#include "media/PlayableFormat.h"
#include "media/SongInfo.h"
#include "media/gst/GstElements.h"
#include "media/gst/GstPreroll.h"
#include "media/gst/GstTags.h"

#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

namespace media::gst {

namespace {

// Handed to the bus sync handler of one pipeline: everything it needs to post a message
// to the GUI thread. Made on the GUI thread, read by the streaming threads, freed with the
// bus. The mutex shows ThreadSanitizer the order that GStreamer's own locks keep between
// the making, the streaming threads' reads and the freeing.
class BusRelay {
public:
    using Deliver = std::function<void(unsigned, GstMessage*)>;
    BusRelay(QObject* receiver, unsigned generation, Deliver deliver)
        : m_receiver(receiver), m_generation(generation), m_deliver(std::move(deliver))
    {
        const std::lock_guard published(m_mutex);
    }
    ~BusRelay() { const std::lock_guard last(m_mutex); }
    BusRelay(const BusRelay&) = delete;
    BusRelay& operator=(const BusRelay&) = delete;

    // Hands 'message' to the GUI thread.
    void relay(std::shared_ptr<GstMessage> message)
    {
        const std::lock_guard lock(m_mutex);
        QueueCall(m_receiver, [deliver = m_deliver, generation = m_generation, message] {
            deliver(generation, message.get());
        });
    }

private:
    std::mutex m_mutex;
    QObject* m_receiver;
    unsigned m_generation;
    Deliver m_deliver;
};

GstBusSyncReply OnSyncMessage(GstBus*, GstMessage* message, gpointer data)
{
    // A sync handler that drops a message owns it: GStreamer leaves the unref to it, and a
    // message kept alive keeps its source element and with it the whole pipeline.
    MessagePtr owned(message);
    const auto type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR || type == GST_MESSAGE_WARNING) {
        // The message itself travels with the call, so nothing can be lost on the way.
        static_cast<BusRelay*>(data)->relay(std::shared_ptr<GstMessage>(owned.release(), MessageUnref()));
    }
    // Nothing else is read from this bus: dropping keeps it from filling up.
    return GST_BUS_DROP;
}

void ReleaseFloating(std::initializer_list<GstElement*> elements)
{
    for (GstElement* e : elements)
        if (e)
            gst_object_unref(gst_object_ref_sink(e));
}

// Links the first audio pad decodebin exposes to the converter.
void OnDecodedPad(GstElement*, GstPad* pad, gpointer convert)
{
    CapsPtr caps(gst_pad_get_current_caps(pad));
    if (!caps)
        caps.reset(gst_pad_query_caps(pad, nullptr));
    if (!caps || gst_caps_is_empty(caps.get()))
        return;
    if (!g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)), "audio/"))
        return;
    PadPtr sink(gst_element_get_static_pad(static_cast<GstElement*>(convert), "sink"));
    if (!gst_pad_is_linked(sink.get()))
        gst_pad_link(pad, sink.get());
}

// Fixes the Ogg stream's format once the decoded format is known: at most two channels and
// at most 48 kHz, so the converter and resampler ahead of the filter mix down and
// resample to it. Later format changes in the source are converted to this first one,
// since the encoder cannot change its format within a stream.
GstPadProbeReturn FixPlayableFormat(GstPad*, GstPadProbeInfo* info, gpointer filter)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* decoded = nullptr;
    gst_event_parse_caps(event, &decoded);
    const GstStructure* format = decoded && !gst_caps_is_empty(decoded) ? gst_caps_get_structure(decoded, 0) : nullptr;
    gint rate = 0;
    gint channels = 0;
    if (!format || !gst_structure_get_int(format, "rate", &rate) || !gst_structure_get_int(format, "channels", &channels))
        return GST_PAD_PROBE_OK;
    CapsPtr playable(gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, PlayableRate(rate), "channels", G_TYPE_INT,
                                         PlayableChannels(channels), nullptr));
    g_object_set(filter, "caps", playable.get(), nullptr);
    return GST_PAD_PROBE_REMOVE;
}

QString MessageText(GstMessage* message, bool warning, GError** kept = nullptr)
{
    GError* raw = nullptr;
    gchar* debug = nullptr;
    if (warning)
        gst_message_parse_warning(message, &raw, &debug);
    else
        gst_message_parse_error(message, &raw, &debug);
    ErrorPtr error(raw);
    CharPtr debugText(debug);
    const QString text = QString::fromUtf8(error ? error->message : "unknown");
    if (kept)
        *kept = error.release();
    return text;
}

bool IsWithin(GstObject* object, GstElement* element)
{
    return element && object && (object == GST_OBJECT(element) || gst_object_has_as_ancestor(object, GST_OBJECT(element)));
}

// What an error message says about the files: the output's disk is full, the output or
// the source failed, or something else went wrong.
HRESULT AbortResultOf(GstMessage* message, const GError* error, GstElement* source, GstElement* sink)
{
    if (!error || error->domain != GST_RESOURCE_ERROR)
        return E_FAIL;
    if (error->code == GST_RESOURCE_ERROR_NO_SPACE_LEFT)
        return STG_E_MEDIUMFULL;
    if (IsWithin(GST_MESSAGE_SRC(message), sink))
        return STG_E_WRITEFAULT;
    if (IsWithin(GST_MESSAGE_SRC(message), source))
        return STG_E_READFAULT;
    return E_FAIL;
}

HRESULT WriteFailureOf(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT; }

// The sink tells only a full disk apart from other write errors; a quota that is used up
// or a file grown to the largest size the file system takes reach it as a plain write
// error. The output itself is asked why: one more block written at its end fails again
// with the error the sink met. The output is cut back to its size after, and is never
// kept anyway, since its stream failed.
HRESULT OutputWriteFailure(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return STG_E_WRITEFAULT;
    static const std::vector<char> block(64 * 1024, 0);
    const ssize_t written = ::pwrite(fd, block.data(), block.size(), st.st_size);
    const int err = errno;
    (void)::ftruncate(fd, st.st_size);
    if (written < 0)
        return WriteFailureOf(err);
    return written < ssize_t(block.size()) ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

}  // namespace

GstGraph::GstGraph(DebugLog& log, std::shared_ptr<int> transcodesRunning)
    : m_log(log), m_transcodesRunning(transcodesRunning ? std::move(transcodesRunning) : std::make_shared<int>(0)),
      m_receiver(std::make_unique<QObject>()), m_alive(std::make_shared<int>(0)), m_check(log) { EnsureGstInit(); }

GstGraph::~GstGraph()
{
    // Stop the streaming threads before the receiver of their messages goes away.
    m_pipeline.reset();
    Uncount();
}

HRESULT GstGraph::AddFilter(const std::shared_ptr<IBaseFilter>& filter, const QString& name)
{
    auto model = std::dynamic_pointer_cast<ModelFilter>(filter);
    if (!model)
        return filter ? E_NOINTERFACE : E_POINTER;
    if (model->graph())
        return E_UNEXPECTED;  // already in a graph
    model->setName(name);
    model->setGraph(shared_from_this());
    m_filters.push_back(model);
    return S_OK;
}

void GstGraph::Disconnect(const std::shared_ptr<ModelFilter>& filter)
{
    for (const auto& pin : filter->pins()) {
        if (auto peer = pin->peer(); peer && peer->peer() == pin)
            peer->setPeer(nullptr);
        pin->setPeer(nullptr);
    }
}

HRESULT GstGraph::RemoveFilter(const std::shared_ptr<IBaseFilter>& filter)
{
    auto model = std::dynamic_pointer_cast<ModelFilter>(filter);
    const auto it = std::find(m_filters.begin(), m_filters.end(), model);
    if (!model || it == m_filters.end())
        return VFW_E_NOT_FOUND;
    if (m_running)
        Stop();  // the pipeline no longer matches the model
    Disconnect(model);
    model->setGraph(nullptr);
    m_filters.erase(it);
    return S_OK;
}

std::vector<std::shared_ptr<ModelFilter>> GstGraph::DownstreamFirst() const
{
    // Depth: hops from the head of the filter's chain, following connections upstream.
    std::map<const ModelFilter*, int> depth;
    for (const auto& f : m_filters) {
        int d = 0;
        auto current = f;
        while (d < int(m_filters.size())) {
            const auto in = current->pin(PINDIR_INPUT);
            const auto up = in ? in->peer() : nullptr;
            auto upFilter = up && up->peer() == in ? up->owner() : nullptr;
            if (!upFilter)
                break;
            current = upFilter;
            ++d;
        }
        depth[f.get()] = d;
    }
    std::vector<std::shared_ptr<ModelFilter>> order(m_filters.rbegin(), m_filters.rend());
    std::stable_sort(order.begin(), order.end(),
                     [&](const auto& a, const auto& b) { return depth[a.get()] > depth[b.get()]; });
    return order;
}

HRESULT GstGraph::EnumFilters(std::shared_ptr<IEnumFilters>& filters)
{
    filters = std::make_shared<FilterEnumerator>(shared_from_this());
    return S_OK;
}

HRESULT GstGraph::ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in)
{
    if (!out || !in)
        return E_POINTER;
    auto from = std::dynamic_pointer_cast<ModelPin>(out);
    auto to = std::dynamic_pointer_cast<ModelPin>(in);
    if (!from || !to || from->direction() != PINDIR_OUTPUT || to->direction() != PINDIR_INPUT)
        return VFW_E_CANNOT_CONNECT;
    const auto fromFilter = from->owner();
    const auto toFilter = to->owner();
    const auto self = shared_from_this();
    if (!fromFilter || !toFilter || fromFilter->graph() != self || toFilter->graph() != self
        || fromFilter == toFilter)
        return VFW_E_CANNOT_CONNECT;
    if (from->peer() || to->peer())
        return VFW_E_ALREADY_CONNECTED;
    if (from->carries() != to->carries())
        return VFW_E_CANNOT_CONNECT;
    if (m_running)
        Stop();
    from->setPeer(to);
    to->setPeer(from);
    return S_OK;
}

void GstGraph::RenderFileAsync(const QString& path, Rendered rendered)
{
    HRESULT refused = S_OK;
    for (const auto& f : m_filters)
        if (f->kind() == FilterKind::Source)
            refused = E_UNEXPECTED;  // one source per graph
    const QByteArray location = LocationBytes(path);
    if (refused == S_OK && !IsRegularNonEmptyFile(location)) {
        struct stat st {};
        refused = ::stat(location.constData(), &st) == 0 ? VFW_E_UNSUPPORTED_STREAM : VFW_E_NOT_FOUND;
    }
    if (refused == S_OK) {
        // A file that is there but may not be opened is unreadable, not undecodable.
        const FileDescriptor readable(::open(location.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!readable)
            refused = STG_E_ACCESSDENIED;
    }
    if (refused != S_OK) {
        QTimer::singleShot(0, [alive = std::weak_ptr<int>(m_alive), rendered = std::move(rendered), refused] {
            if (!alive.expired())
                rendered(refused);
        });
        return;
    }
    // A Stop while the check runs ends it at once.
    m_check.start(location, 10000, [this, path, location, rendered = std::move(rendered),
                                    prefix = m_log.prefix()](const PrerollResult& probe) {
        HRESULT hr = E_ABORT;
        {
            const DebugLogPrefix lines(m_log, prefix);
            hr = Verdict(probe, path, location);
        }
        rendered(hr);  // may destroy the graph: nothing follows
    });
}

HRESULT GstGraph::Verdict(const PrerollResult& probe, const QString& path, const QByteArray& location)
{
    if (probe.cancelled)
        return E_ABORT;
    if (probe.timedOut) {
        // Nothing is known about the file: it could not be read in time, which says
        // nothing about decoders.
        m_log.write(QStringLiteral("The file could not be checked: ") + probe.reason);
        return STG_E_READFAULT;
    }
    if (!probe.ok)
        return probe.readFailed ? STG_E_READFAULT : probe.noAudio ? VFW_E_CANNOT_RENDER : VFW_E_UNSUPPORTED_STREAM;

    std::shared_ptr<ModelFilter> renderer;
    for (const auto& f : m_filters)
        if (f->kind() == FilterKind::Renderer && !f->pin(PINDIR_INPUT)->peer())
            renderer = f;
    if (!renderer) {
        renderer = ModelFilter::Make(FilterKind::Renderer);
        AddFilter(renderer, QStringLiteral("Audio Renderer"));
    }
    auto source = ModelFilter::Make(FilterKind::Source);
    std::static_pointer_cast<SourceFilter>(source)->location = location;
    auto decoder = ModelFilter::Make(FilterKind::Decoder);
    AddFilter(source, path);
    AddFilter(decoder, probe.decoder);
    ConnectDirect(source->pin(PINDIR_OUTPUT), decoder->pin(PINDIR_INPUT));
    const HRESULT hr = ConnectDirect(decoder->pin(PINDIR_OUTPUT), renderer->pin(PINDIR_INPUT));
    return Failed(hr) ? VFW_E_CANNOT_RENDER : S_OK;
}

bool GstGraph::OpenOutput(const QString& path, QString& why)
{
    // The run makes the file exclusively and hands over its name. It is opened again
    // without following a link and must still be an empty regular file, so that nothing
    // put in its place can be written through or overwritten; a name that does not exist
    // yet is created exclusively.
    const QByteArray location = LocationBytes(path);
    FileDescriptor fd(::open(location.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd && errno == ENOENT)
        fd = FileDescriptor(::open(location.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) {
        const int err = errno;
        why = QStringLiteral("cannot open the output file: %1").arg(QString::fromLocal8Bit(std::strerror(err)));
        m_abortResult = WriteFailureOf(err);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
        why = QStringLiteral("the output file is not a new, empty file");
        m_abortResult = STG_E_WRITEFAULT;
        return false;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    m_output = std::move(fd);
    return true;
}

bool GstGraph::BuildPipeline(QString& why)
{
    std::shared_ptr<SourceFilter> source;
    for (const auto& f : m_filters)
        if (f->kind() == FilterKind::Source)
            source = std::static_pointer_cast<SourceFilter>(f);
    const auto decoder = source ? source->downstream() : nullptr;
    const auto tail = decoder ? decoder->downstream() : nullptr;
    if (!tail) {
        why = QStringLiteral("the decoded audio goes nowhere");
        return false;
    }
    std::shared_ptr<MuxFilter> mux;
    if (tail->kind() == FilterKind::Encoder) {
        const auto next = tail->downstream();
        if (!next || next->kind() != FilterKind::Mux) {
            why = QStringLiteral("the encoder output goes nowhere");
            return false;
        }
        mux = std::static_pointer_cast<MuxFilter>(next);
        if (mux->fileName.isEmpty()) {
            why = QStringLiteral("no output file name");
            return false;
        }
    }

    Pipeline pipeline(gst_pipeline_new("graph"));
    bool decoupled = false;
    std::vector<GstElement*> chain{MakeElement(m_log, "filesrc"), MakeElement(m_log, "decodebin"),
                                   MakeElement(m_log, "audioconvert"), MakeElement(m_log, "audioresample")};
    const std::size_t headCount = chain.size();
    if (mux) {
        if (!OpenOutput(mux->fileName, why))
            return false;
        // A queue lets decoding and encoding use two cores; while other transcodes keep
        // the cores busy it only adds hand-overs between threads, so it is left out then.
        decoupled = *m_transcodesRunning == 0;
        chain.push_back(MakeElement(m_log, "capsfilter"));
        if (decoupled)
            chain.push_back(MakeElement(m_log, "queue"));
        for (const char* name : {"audiorate", "vorbisenc", "oggmux", "fdsink"})
            chain.push_back(MakeElement(m_log, name));
    } else {
        chain.push_back(MakeAudioRenderer(m_log));
    }
    if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) {
        for (GstElement* e : chain)
            ReleaseFloating({e});
        why = QStringLiteral("GStreamer elements are missing");
        return false;
    }
    for (GstElement* e : chain)
        gst_bin_add(pipeline.bin(), e);

    g_object_set(chain[0], "location", source->location.constData(), nullptr);
    m_fileSource = chain[0];
    g_signal_connect(chain[1], "pad-added", G_CALLBACK(OnDecodedPad), chain[2]);
    m_decodedEnd = chain[2];
    bool linked = gst_element_link(chain[0], chain[1]);
    for (std::size_t i = 2; linked && i + 1 < chain.size(); ++i)
        linked = gst_element_link(chain[i], chain[i + 1]);
    if (!linked) {
        why = QStringLiteral("cannot link the pipeline");
        return false;
    }
    if (mux) {
        GstElement* playable = chain[headCount];
        const std::size_t first = headCount + 1 + (decoupled ? 1 : 0);
        GstElement* rate = chain[first];
        GstElement* encoder = chain[first + 1];
        GstElement* sink = chain[first + 3];
        const auto settings = std::static_pointer_cast<EncoderFilter>(tail);
        g_object_set(encoder, "quality", gfloat(settings->quality), nullptr);
        // The output records what it was made from, so the same source is known again.
        if (const QString& record = settings->sourceRecord; !record.isEmpty()) {
            const QByteArray comment = QByteArray(SourceRecordTag) + '=' + record.toLatin1();
            // Added to the comments the source's tags bring, never in their place.
            gst_tag_setter_set_tag_merge_mode(GST_TAG_SETTER(encoder), GST_TAG_MERGE_APPEND);
            gst_tag_setter_add_tags(GST_TAG_SETTER(encoder), GST_TAG_MERGE_APPEND, GST_TAG_EXTENDED_COMMENT,
                                    comment.constData(), nullptr);
        }
        g_object_set(rate, "skip-to-first", TRUE, nullptr);
        g_object_set(sink, "fd", m_output.get(), nullptr);
        m_fileSink = sink;
        PadPtr decoded(gst_element_get_static_pad(m_decodedEnd, "sink"));
        gst_pad_add_probe(decoded.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, FixPlayableFormat, playable, nullptr);
        PadPtr encodeSideSink(gst_element_get_static_pad(playable, "sink"));
        InstallTagFilter(encodeSideSink.get(), source->location);
        m_countedTranscode = true;
        ++*m_transcodesRunning;
        m_renderer = nullptr;
    } else {
        m_renderer = chain.back();
    }

    ++m_generation;
    auto* relay = new BusRelay(m_receiver.get(), m_generation,
                               [this](unsigned generation, GstMessage* message) { OnBusMessage(generation, message); });
    BusPtr bus(gst_element_get_bus(pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), OnSyncMessage, relay, [](gpointer data) { delete static_cast<BusRelay*>(data); });
    m_pipeline = std::move(pipeline);
    return true;
}

HRESULT GstGraph::Run()
{
    if (m_running)
        return S_FALSE;
    m_pipeline.reset();
    m_output.reset();
    m_fileSource = m_fileSink = m_decodedEnd = nullptr;
    m_abortResult = S_OK;
    m_terminal = 0;
    m_silent = false;
    m_warnings = 0;
    m_lastPosition = -1;
    m_sinceProgress.start();
    m_logPrefix = m_log.prefix();
    QString why;
    if (!BuildPipeline(why)) {
        m_log.write(QStringLiteral("Cannot run the graph: %1").arg(why));
        m_fileSource = m_fileSink = m_decodedEnd = nullptr;
        m_pipeline.reset();
        Uncount();
        m_output.reset();
        m_running = true;  // a run that ended before it began
        Fail(m_abortResult);
        return E_FAIL;
    }
    m_running = true;
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The error that made it fail is already on its way: take it in now, for its reason.
        QCoreApplication::sendPostedEvents(m_receiver.get(), QEvent::MetaCall);
        Fail(E_FAIL);
        return E_FAIL;
    }
    m_silent = m_renderer && RendererIsSilent(m_renderer);
    return S_OK;
}

void GstGraph::Uncount()
{
    if (m_countedTranscode)
        --*m_transcodesRunning;
    m_countedTranscode = false;
}

HRESULT GstGraph::Stop()
{
    m_check.cancel();
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    m_pipeline.reset();
    Uncount();
    m_renderer = m_fileSource = m_fileSink = m_decodedEnd = nullptr;
    // Only now is the output complete; a failing close (a late write error) means it is not.
    HRESULT result = S_OK;
    if (!m_output.close()) {
        result = WriteFailureOf(errno);
        if (m_abortResult == S_OK)
            m_abortResult = result;
    }
    if (m_running && m_terminal == 0)
        Finish(EC_USERABORT);
    m_running = false;
    ++m_generation;  // messages still queued from this run are stale now
    return result;
}

void GstGraph::Fail(HRESULT why)
{
    if (m_abortResult == S_OK)
        m_abortResult = Failed(why) ? why : E_FAIL;
    Finish(EC_ERRORABORT);
}

void GstGraph::Finish(long code)
{
    if (m_terminal == 0) {
        m_terminal = code;  // the first terminal state counts
        // From the event loop, never from inside the call that ended the stream; the
        // notice is read when it is delivered, so one taken back meanwhile is not called.
        if (m_notice)
            QMetaObject::invokeMethod(
                m_receiver.get(),
                [this] {
                    if (const auto notice = m_notice)  // a copy: the notice may take itself back
                        notice();
                },
                Qt::QueuedConnection);
    }
}

HRESULT GstGraph::SetNotify(std::function<void()> notice)
{
    m_notice = std::move(notice);
    return S_OK;
}

void GstGraph::OnBusMessage(unsigned generation, GstMessage* message)
{
    if (generation != m_generation)
        return;
    const DebugLogPrefix prefix(m_log, m_logPrefix);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        Finish(EC_COMPLETE);
        break;
    case GST_MESSAGE_ERROR:
        if (m_terminal == 0) {
            GError* raw = nullptr;
            m_log.write(QStringLiteral("Stream error: %1").arg(MessageText(message, false, &raw)));
            const ErrorPtr error(raw);
            HRESULT why = AbortResultOf(message, error.get(), m_fileSource, m_fileSink);
            if (why == STG_E_WRITEFAULT && m_output)
                why = OutputWriteFailure(m_output.get());
            Fail(why);
        }
        Finish(EC_ERRORABORT);
        break;
    case GST_MESSAGE_WARNING:
        if (++m_warnings <= 3)
            m_log.write(QStringLiteral("Stream warning: %1").arg(MessageText(message, true)));
        break;
    default:
        break;
    }
}

namespace {

// Asks upstream of the converter's input, where the parser or decoder knows the source's
// time: the sinks downstream answer in the time of the Ogg stream, which lags.
bool QueryUpstream(GstElement* convert, bool duration, gint64& value)
{
    if (!convert)
        return false;
    PadPtr sink(gst_element_get_static_pad(convert, "sink"));
    if (!sink)
        return false;
    return duration ? gst_pad_peer_query_duration(sink.get(), GST_FORMAT_TIME, &value)
                    : gst_pad_peer_query_position(sink.get(), GST_FORMAT_TIME, &value);
}

}  // namespace

HRESULT GstGraph::get_Duration(double& seconds)
{
    gint64 value = -1;
    seconds = 0;
    if (!QueryUpstream(m_decodedEnd, true, value) || value <= 0)
        return E_FAIL;
    seconds = double(value) / GST_SECOND;
    return S_OK;
}

HRESULT GstGraph::get_CurrentPosition(double& seconds)
{
    gint64 value = -1;
    seconds = 0;
    if (!QueryUpstream(m_decodedEnd, false, value) || value < 0)
        return E_FAIL;
    seconds = double(value) / GST_SECOND;
    return S_OK;
}

HRESULT GstGraph::WaitForCompletion(long& eventCode)
{
    if (m_terminal == 0 && !m_running) {
        eventCode = EC_ERRORABORT;  // nothing runs, so nothing would ever complete
        return E_UNEXPECTED;
    }
    if (m_terminal == 0 && m_pipeline) {
        // A stream that stops moving is ended rather than waited on for ever.
        // Only a position that answers and stands still counts as a stall.
        gint64 position = -1;
        const bool known = gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &position);
        if (!known || position != m_lastPosition) {
            m_lastPosition = position;
            m_sinceProgress.restart();
        } else if (m_sinceProgress.elapsed() > StallLimitMs) {
            m_log.write(QStringLiteral("Stream error: no progress for %1 s").arg(StallLimitMs / 1000));
            Fail(E_FAIL);
        }
    }
    eventCode = m_terminal;
    return m_terminal ? S_OK : E_ABORT;
}

}  // namespace media::gst
