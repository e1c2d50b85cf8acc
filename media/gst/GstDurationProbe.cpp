#include "media/DurationProbe.h"
#include "media/SourceRecord.h"
#include "media/SourceTags.h"
#include "platform/NativePath.h"

#include "media/gst/GstElements.h"

#include <QFile>
#include <QMetaObject>
#include <gst/pbutils/pbutils.h>
#include <memory>
#include <sys/stat.h>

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
    GError* rawError = nullptr;
    const std::unique_ptr<gchar, GFreeChars> uri(gst_filename_to_uri(NativePath(path).constData(), &rawError));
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

DurationProbe::DurationProbe(QObject* parent) : QObject(parent)
{
    media::gst::EnsureGstInit();
    // Two files at a time: reading one mostly waits for its decoder's first output.
    for (int i = 0; i < 2; ++i)
        m_workers.emplace_back([this] { work(); });
}

DurationProbe::~DurationProbe()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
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
        std::lock_guard lock(m_mutex);
        m_pending.push_back(path);
    }
    m_wake.notify_one();
}

std::optional<double> DurationProbe::duration(const QString& path) const
{
    const auto it = m_known.constFind(path);
    if (it == m_known.constEnd())
        return std::nullopt;
    return it->song.seconds;
}

std::optional<media::SongInfo> DurationProbe::song(const QString& path) const
{
    const auto it = m_known.constFind(path);
    if (it == m_known.constEnd())
        return std::nullopt;
    return it->song;
}

void DurationProbe::deliver(const QString& path, const media::SongInfo& song)
{
    m_known.insert(path, Known{song, m_asked.take(path)});
    emit durationKnown(path, song.seconds);
}

void DurationProbe::work()
{
    DiscovererPtr discoverer;  // made when a file first needs it
    for (;;) {
        QString path;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_stopping)
                return;
            path = m_pending.front();
            m_pending.pop_front();
        }
        // TagLib reads the headers alone; GStreamer's discoverer, which starts a decoder,
        // only takes what TagLib does not know.
        const QByteArray native = NativePath(path);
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
        song.record = media::SourceRecord(native);
        // Handed to the window's thread; dropped there if the probe is gone by then.
        QMetaObject::invokeMethod(this, [this, path, song] { deliver(path, song); }, Qt::QueuedConnection);
    }
}
