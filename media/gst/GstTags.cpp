#include "media/gst/GstTags.h"

#include "media/CoverArt.h"
#include "media/FolderCover.h"
#include "media/SongInfo.h"

#include <gst/tag/tag.h>

#include <mutex>
#include <cstring>
#include <memory>
#include <utility>

namespace media::gst {

namespace {

// One per filtered pad: a cover is worked out once, however many tag events carry it.
// The folder's cover is looked for only when the first buffer arrives without one.
// Made on the window thread, used by the streaming threads, let go by whichever drops it
// last. Every access holds the mutex: GStreamer hands the pipeline to its threads through
// locks ThreadSanitizer cannot see, so the mutex shows it the order.
class CoverState {
public:
    explicit CoverState(QByteArray source) : m_source(std::move(source)) {}
    ~CoverState() { const std::lock_guard last(m_mutex); }  // after the last use on any thread
    CoverState(const CoverState&) = delete;
    CoverState& operator=(const CoverState&) = delete;

    // Everything written before this call is seen by the streaming threads.
    void publish() { const std::lock_guard lock(m_mutex); }
    // True for the first caller only: the cover is this caller's to work out.
    bool claim()
    {
        const std::lock_guard lock(m_mutex);
        return !std::exchange(m_done, true);
    }
    QByteArray source()
    {
        const std::lock_guard lock(m_mutex);
        return m_source;
    }
    bool injecting()
    {
        const std::lock_guard lock(m_mutex);
        return m_injecting;
    }
    void setInjecting(bool injecting)
    {
        const std::lock_guard lock(m_mutex);
        m_injecting = injecting;
    }

private:
    std::mutex m_mutex;
    bool m_done = false;       // the source's picture was met (or the folder's taken)
    QByteArray m_source;       // the source's path, for its folder's cover
    bool m_injecting = false;  // the folder's cover is being sent: let it pass
};

// Tags that are true of the source's encoding only; the Ogg file gets its own. The
// application name is the program that made the source (written as ENCODER); "has-crc"
// and "channel-mode" are what the MP3 parser reports of its frames.
bool DescribesEncoding(const gchar* tag)
{
    static const char* const encoding[] = {GST_TAG_ENCODER,  GST_TAG_ENCODER_VERSION,  GST_TAG_CONTAINER_FORMAT,
                                           GST_TAG_DURATION, GST_TAG_APPLICATION_NAME, "has-crc",
                                           "channel-mode"};
    for (const char* name : encoding)
        if (std::strcmp(name, tag) == 0)
            return true;
    return gst_tag_get_flag(tag) == GST_TAG_FLAG_ENCODED;
}

bool IsBinary(const gchar* tag)
{
    const GType type = gst_tag_get_type(tag);
    return type == GST_TYPE_SAMPLE || type == GST_TYPE_BUFFER;
}

// The comment name for a tag GStreamer has no Vorbis name for: the name in common use
// where there is one, else the tag's own name in capitals ("midi-base-note" gives
// MIDI_BASE_NOTE).
QByteArray CommentName(const gchar* tag)
{
    static const struct {
        const char* tag;
        const char* name;
    } common[] = {
        {GST_TAG_COMPOSER_SORTNAME, "COMPOSERSORT"},
        {GST_TAG_ENCODED_BY, "ENCODEDBY"},
        {GST_TAG_INTERPRETED_BY, "REMIXER"},
        {GST_TAG_MUSICAL_KEY, "KEY"},
    };
    for (const auto& c : common)
        if (std::strcmp(c.tag, tag) == 0)
            return c.name;
    return QByteArray(tag).toUpper().replace('-', '_');
}

// A tag value as comment text: strings as they are, numbers and dates as GStreamer
// writes them ("7", "120.5", "2019-03-04").
QByteArray CommentText(const GValue* value)
{
    if (G_VALUE_HOLDS_STRING(value))
        return g_value_get_string(value);
    CharPtr text(gst_value_serialize(value));
    return text ? QByteArray(text.get()) : QByteArray();
}

void CopyMusicTag(const GstTagList* from, const gchar* tag, gpointer into)
{
    if (DescribesEncoding(tag) || IsBinary(tag))
        return;
    // The plain date says no more than the date and time, which is written as DATE.
    if (std::strcmp(tag, GST_TAG_DATE) == 0 && gst_tag_list_get_tag_size(from, GST_TAG_DATE_TIME) > 0)
        return;
    auto* kept = static_cast<GstTagList*>(into);
    const bool named = std::strcmp(tag, GST_TAG_EXTENDED_COMMENT) == 0 || gst_tag_to_vorbis_tag(tag);
    const guint n = gst_tag_list_get_tag_size(from, tag);
    for (guint i = 0; i < n; ++i) {
        const GValue* value = gst_tag_list_get_value_index(from, tag, i);
        if (!value)
            continue;
        if (named) {
            // A source's own claim of where it came from is not the output's: the
            // encoder writes the output's record.
            if (G_VALUE_HOLDS_STRING(value) && std::strcmp(tag, GST_TAG_EXTENDED_COMMENT) == 0
                && QByteArray(g_value_get_string(value)).toUpper().startsWith(QByteArray(SourceRecordTag) + '='))
                continue;
            gst_tag_list_add_value(kept, GST_TAG_MERGE_APPEND, tag, value);
            continue;
        }
        // No Vorbis name: it goes on as an extended comment under a name of its own.
        const QByteArray text = CommentText(value);
        if (!text.isEmpty())
            gst_tag_list_add(kept, GST_TAG_MERGE_APPEND, GST_TAG_EXTENDED_COMMENT,
                             (CommentName(tag) + '=' + text).constData(), nullptr);
    }
}

GstTagImageType ImageType(GstSample* sample)
{
    gint type = GST_TAG_IMAGE_TYPE_NONE;
    const GstStructure* info = gst_sample_get_info(sample);
    if (!info || !gst_structure_get_enum(info, "image-type", GST_TYPE_TAG_IMAGE_TYPE, &type))
        return GST_TAG_IMAGE_TYPE_NONE;
    return GstTagImageType(type);
}

// The front cover, else the first picture, else the first preview; null when none.
GstSample* PickCover(const GstTagList* tags)
{
    GstSample* first = nullptr;
    const guint images = gst_tag_list_get_tag_size(tags, GST_TAG_IMAGE);
    for (guint i = 0; i < images; ++i) {
        const GValue* value = gst_tag_list_get_value_index(tags, GST_TAG_IMAGE, i);
        auto* sample = value && GST_VALUE_HOLDS_SAMPLE(value) ? gst_value_get_sample(value) : nullptr;
        if (!sample || !gst_sample_get_buffer(sample))
            continue;
        if (ImageType(sample) == GST_TAG_IMAGE_TYPE_FRONT_COVER)
            return sample;
        if (!first)
            first = sample;
    }
    if (first)
        return first;
    const guint previews = gst_tag_list_get_tag_size(tags, GST_TAG_PREVIEW_IMAGE);
    for (guint i = 0; i < previews; ++i) {
        const GValue* value = gst_tag_list_get_value_index(tags, GST_TAG_PREVIEW_IMAGE, i);
        auto* sample = value && GST_VALUE_HOLDS_SAMPLE(value) ? gst_value_get_sample(value) : nullptr;
        if (sample && gst_sample_get_buffer(sample))
            return sample;
    }
    return nullptr;
}

QByteArray SampleBytes(GstSample* sample)
{
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
    gst_buffer_unmap(buffer, &map);
    return bytes;
}

// The small JPEG as an image tag. A picture of no stated role (none, or "other") is by
// custom the cover and is marked as the front cover: written as "other", GStreamer would
// give it the picture type of a file icon.
SamplePtr CoverSample(const QByteArray& jpeg, GstTagImageType type)
{
    if (type == GST_TAG_IMAGE_TYPE_NONE || type == GST_TAG_IMAGE_TYPE_UNDEFINED)
        type = GST_TAG_IMAGE_TYPE_FRONT_COVER;
    GstBuffer* buffer = gst_buffer_new_memdup(jpeg.constData(), gsize(jpeg.size()));
    CapsPtr caps(gst_caps_new_empty_simple("image/jpeg"));
    GstStructure* info = gst_structure_new("GstTagImageInfo", "image-type", GST_TYPE_TAG_IMAGE_TYPE, type, nullptr);
    SamplePtr sample(gst_sample_new(buffer, caps.get(), nullptr, info));  // takes info
    gst_buffer_unref(buffer);
    return sample;
}

void WarnCoverLeftOut(GstPad* pad)
{
    ElementPtr element(gst_pad_get_parent_element(pad));
    if (!element)
        return;
    ErrorPtr error(g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE,
                                       "the cover picture cannot be read; the file is written without it"));
    gst_element_post_message(element.get(), gst_message_new_warning(GST_OBJECT(element.get()), error.get(), nullptr));
}

GstPadProbeReturn FilterTags(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_TAG)
        return GST_PAD_PROBE_OK;
    auto* state = static_cast<std::shared_ptr<CoverState>*>(data)->get();
    if (state->injecting())
        return GST_PAD_PROBE_OK;  // the folder's cover, made small already
    GstTagList* tags = nullptr;
    gst_event_parse_tag(event, &tags);
    TagListPtr kept(gst_tag_list_new_empty());
    gst_tag_list_set_scope(kept.get(), gst_tag_list_get_scope(tags));
    gst_tag_list_foreach(tags, CopyMusicTag, kept.get());
    if (GstSample* picture = PickCover(tags); picture && state->claim()) {
        const QByteArray jpeg = PlayerCover(SampleBytes(picture));
        if (jpeg.isEmpty()) {
            WarnCoverLeftOut(pad);
        } else {
            const SamplePtr cover = CoverSample(jpeg, ImageType(picture));
            gst_tag_list_add(kept.get(), GST_TAG_MERGE_APPEND, GST_TAG_IMAGE, cover.get(), nullptr);
        }
    }
    if (gst_tag_list_is_empty(kept.get()))
        return GST_PAD_PROBE_DROP;
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(kept.release());
    return GST_PAD_PROBE_OK;
}

// The first buffer: tags that come before it reach the encoder's headers. A source that
// has brought no picture by now takes its folder's cover, sent ahead of the buffer as a
// tag event of its own. Runs once.
GstPadProbeReturn FirstBuffer(GstPad* pad, GstPadProbeInfo*, gpointer data)
{
    CoverState* state = static_cast<std::shared_ptr<CoverState>*>(data)->get();
    if (!state->claim())
        return GST_PAD_PROBE_REMOVE;
    const QByteArray source = state->source();
    if (source.isEmpty())
        return GST_PAD_PROBE_REMOVE;
    const QByteArray jpeg = PlayerCover(FolderCoverPicture(source));
    if (jpeg.isEmpty())
        return GST_PAD_PROBE_REMOVE;  // none, or no picture that can be read: no cover
    TagListPtr tags(gst_tag_list_new_empty());
    const SamplePtr cover = CoverSample(jpeg, GST_TAG_IMAGE_TYPE_FRONT_COVER);
    gst_tag_list_add(tags.get(), GST_TAG_MERGE_APPEND, GST_TAG_IMAGE, cover.get(), nullptr);
    // Not under the lock: the event passes FilterTags on this thread.
    state->setInjecting(true);
    gst_pad_send_event(pad, gst_event_new_tag(tags.release()));
    state->setInjecting(false);
    return GST_PAD_PROBE_REMOVE;
}

void DropState(gpointer data) { delete static_cast<std::shared_ptr<CoverState>*>(data); }

}  // namespace

void InstallTagFilter(GstPad* pad, const QByteArray& source)
{
    auto state = std::make_shared<CoverState>(source);
    auto* forEvents = new std::shared_ptr<CoverState>(state);
    auto* forBuffers = new std::shared_ptr<CoverState>(state);
    state->publish();  // the state and both holders, before a streaming thread reads them
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, FilterTags, forEvents, DropState);
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), FirstBuffer,
                      forBuffers, DropState);
}

}  // namespace media::gst
