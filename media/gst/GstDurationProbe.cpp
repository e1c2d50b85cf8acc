#include "media/DurationProbe.h"
#include "core/QueuedCall.h"
#include "media/SourceRecord.h"
#include "media/SourceTags.h"
#include "platform/NativePath.h"

#include "media/gst/GstElements.h"

#include <QFile>
#include <QMetaObject>
#include <gst/pbutils/pbutils.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using DiscovererPtr = std::unique_ptr<GstDiscoverer, GObjectUnref>;
using InfoPtr = std::unique_ptr<GstDiscovererInfo, GObjectUnref>;
struct GFreeChars {
    void operator()(gchar* p) const { g_free(p); }
};
struct ErrorFree {
    void operator()(GError* e) const
    {
        if (e)
            g_error_free(e);
    }
};

QString tagText(const GstTagList* tags, const char* name)
{
    gchar* value = nullptr;
    // Several values come merged, joined by ", ".
    if (!tags || !gst_tag_list_get_string(tags, name, &value))
        return {};
    const std::unique_ptr<gchar, GFreeChars> owned(value);
    return QString::fromUtf8(value);
}

// Seconds of audio in the file (0 when it cannot be told within the time limit) and the
// tags that tell songs apart, as GStreamer reads them from its audio stream.
media::SongInfo readSong(GstDiscoverer* discoverer, const QString& path)
{
    // Opened without waiting and checked on the open file, then read through that very
    // file: a pipe or a device put in its place meanwhile is never opened by GStreamer.
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    const std::unique_ptr<int, void (*)(int*)> held(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd);
    GError* rawError = nullptr;
    const std::unique_ptr<gchar, GFreeChars> uri(gst_filename_to_uri(opened.constData(), &rawError));
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (!uri)
        return {};
    rawError = nullptr;
    InfoPtr info(gst_discoverer_discover_uri(discoverer, uri.get(), &rawError));
    error.reset(rawError);
    // A machine busy with transcodes can make a read run past the limit; the length then
    // comes back unknown, and a song already on the player would be taken for another.
    // One more try with a generous limit settles it.
    if (info && gst_discoverer_info_get_result(info.get()) == GST_DISCOVERER_TIMEOUT) {
        rawError = nullptr;
        const DiscovererPtr patient(gst_discoverer_new(60 * GST_SECOND, &rawError));
        error.reset(rawError);
        if (patient) {
            rawError = nullptr;
            info.reset(gst_discoverer_discover_uri(patient.get(), uri.get(), &rawError));
            error.reset(rawError);
        }
    }
    if (!info)
        return {};
    media::SongInfo song;
    const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
    song.seconds = GST_CLOCK_TIME_IS_VALID(duration) ? double(duration) / GST_SECOND : 0;
    GList* streams = gst_discoverer_info_get_audio_streams(info.get());
    const GstTagList* streamTags = streams ? gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(streams->data)) : nullptr;
    // Tags a container holds apart from its stream (an MP4's metadata, as taggers write
    // it) are the file's, not the stream's: they count all the same, as the transcode
    // carries them too.
    const GstTagList* fileTags = gst_discoverer_info_get_tags(info.get());
    auto tag = [&](const char* name) {
        const QString text = tagText(streamTags, name);
        return text.isEmpty() ? tagText(fileTags, name) : text;
    };
    song.title = tag(GST_TAG_TITLE);
    song.artist = tag(GST_TAG_ARTIST);
    song.album = tag(GST_TAG_ALBUM);
    if (streams) {
        // What the encoder will be given, for the space a transcode needs.
        auto* audio = GST_DISCOVERER_AUDIO_INFO(streams->data);
        song.channels = int(gst_discoverer_audio_info_get_channels(audio));
        song.rate = int(gst_discoverer_audio_info_get_sample_rate(audio));
    }
    gst_discoverer_stream_info_list_free(streams);
    return song;
}

}  // namespace

struct DurationProbe::Shared {
    std::mutex mutex;
    std::condition_variable wake;    // a file is waiting, or the probe is going
    std::condition_variable exited;  // a worker has ended
    struct Ask {
        QString path;
        bool withRecord = false;  // also a large file's record
    };
    std::deque<Ask> pending;
    // Records of large files, worked out once nothing else waits: ready, most of the
    // time, before their files' turns come, so neither a plan nor a job waits for them.
    std::deque<Ask> later;
    bool stopping = false;
    int running = 0;                  // workers not yet ended
    DurationProbe* probe = nullptr;   // null once the probe is going
    std::shared_ptr<media::SourceRecords> records;

    void work();
};

namespace {

// What is known of a file without waiting on anything: nothing for one that is not a
// regular file (a pipe, a device, a socket), which is never opened.
media::SongInfo readFile(const QString& path, std::unique_ptr<GstDiscoverer, GObjectUnref>& discoverer,
                         media::SourceRecords& records, bool withRecord,
                         std::optional<std::pair<qint64, qint64>>& stamp)
{
    const QByteArray native = NativePath(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    stamp = std::make_pair(qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    // TagLib reads the headers alone; GStreamer's discoverer, which starts a decoder,
    // only takes what TagLib does not know.
    std::optional<media::SongInfo> read = media::ReadSourceTags(native);
    if (!read) {
        if (!discoverer) {
            GError* rawError = nullptr;
            discoverer.reset(gst_discoverer_new(5 * GST_SECOND, &rawError));
            if (rawError)
                g_error_free(rawError);
        }
        read = discoverer ? readSong(discoverer.get(), path) : media::SongInfo{};
    }
    media::SongInfo song = *read;
    // A large file's record waits unless asked for: read whole here, it would hold up the
    // start of its transcode.
    const qint64 modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    song.record = records.known(native, qint64(st.st_size), modifiedNs);
    if (song.record.isNull()) {
        if (withRecord || qint64(st.st_size) < DurationProbe::LargeSource)
            song.record = records.record(native);
        else
            song.recordLater = true;
    }
    return song;
}

}  // namespace

void DurationProbe::Shared::work()
{
    {
        DiscovererPtr discoverer;  // made when a file first needs it
        for (;;) {
            Ask ask;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !pending.empty() || !later.empty(); });
                if (stopping)
                    break;
                std::deque<Ask>& from = pending.empty() ? later : pending;
                ask = from.front();
                from.pop_front();
            }
            std::optional<std::pair<qint64, qint64>> stamp;
            const media::SongInfo song = readFile(ask.path, discoverer, *records, ask.withRecord, stamp);
            // Handed to the window's thread; dropped there if the probe is gone by then.
            const std::lock_guard lock(mutex);
            if (song.recordLater)
                later.push_back({ask.path, true});
            if (probe)
                QueueCall(probe, [p = probe, ask, song, stamp] { p->deliver(ask.path, song, ask.withRecord, stamp); });
        }
    }
    const std::lock_guard lock(mutex);
    --running;
    exited.notify_all();
}

DurationProbe::DurationProbe(std::shared_ptr<media::SourceRecords> records, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    media::gst::EnsureGstInit();
    m_shared->probe = this;
    m_shared->records = std::move(records);
    // Two files at a time: reading one mostly waits for its decoder's first output. The
    // workers share the queue, not the probe: one stuck in a read outlives it harmlessly.
    for (int i = 0; i < 2; ++i) {
        ++m_shared->running;
        std::thread([shared = m_shared] { shared->work(); }).detach();
    }
}

DurationProbe::~DurationProbe()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->pending.clear();
    m_shared->later.clear();
    m_shared->probe = nullptr;
    m_shared->wake.notify_all();
    m_shared->exited.wait_for(lock, std::chrono::milliseconds(StopWaitMs), [this] { return m_shared->running == 0; });
}

DurationProbe::Stamp DurationProbe::stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(NativePath(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, true};
}

void DurationProbe::request(const QString& path)
{
    if (m_asked.contains(path))
        return;
    // An answer stays good while the file keeps its size and modification time.
    const Stamp stamp = stampOf(path);
    if (const auto known = m_known.constFind(path); known != m_known.constEnd()) {
        if (known->stamp == stamp)
            return;
        m_known.erase(known);
    }
    m_asked.insert(path, stamp);
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending.push_back({path, false});
    }
    m_shared->wake.notify_one();
}

void DurationProbe::requestRecord(const QString& path)
{
    const auto known = m_known.constFind(path);
    if (known == m_known.constEnd() || !known->song.recordLater || m_recordAsked.contains(path))
        return;
    m_recordAsked.insert(path);
    {
        // Before the songs still to be read: a decision waits for it.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending.push_front({path, true});
    }
    m_shared->wake.notify_one();
}

std::optional<double> DurationProbe::duration(const QString& path) const
{
    const auto it = m_known.constFind(path);
    if (it == m_known.constEnd())
        return std::nullopt;
    return it->song.seconds;
}

std::optional<std::pair<qint64, qint64>> DurationProbe::songStamp(const QString& path) const
{
    const auto it = m_known.constFind(path);
    if (it == m_known.constEnd() || !it->stamp.valid)
        return std::nullopt;
    return std::make_pair(it->stamp.size, it->stamp.modifiedNs);
}

std::optional<media::SongInfo> DurationProbe::song(const QString& path) const
{
    const auto it = m_known.constFind(path);
    if (it == m_known.constEnd())
        return std::nullopt;
    return it->song;
}

void DurationProbe::deliver(const QString& path, const media::SongInfo& song, bool withRecord,
                            const std::optional<std::pair<qint64, qint64>>& readAt)
{
    if (withRecord) {
        // Kept only for the file as it was when its song was read: one changed since is
        // read again as a whole once it is asked for.
        m_recordAsked.remove(path);
        const auto known = m_known.find(path);
        if (known == m_known.end() || !known->song.recordLater || !readAt || known->stamp.size != readAt->first
            || known->stamp.modifiedNs != readAt->second)
            return;
        known->song = song;
    } else {
        m_known.insert(path, Known{song, m_asked.take(path)});
    }
    emit durationKnown(path, song.seconds);
}

