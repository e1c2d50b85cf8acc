/*
 * Makes short audio fixtures by running GStreamer pipelines to their end, reads files back as
 * rate, channels, sample count and tags, and edits or cuts Ogg files. MakeTone and Decode each
 * build a pipeline and hand it to RunToEnd, which plays it, waits on its bus and stops it again.
 * While Decode runs, GStreamer's streaming threads write into the result through a DecodeState;
 * the caller touches that result again once RunToEnd has stopped them. The comment functions go
 * through RunTool and the vorbiscomment program instead, while CutOgg works on the bytes of the
 * Ogg pages directly.
 */
#include "gst_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <gst/gst.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <gst/tag/tag.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace fixtures {

namespace {

const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Plays the pipeline until the end of the stream, an error or a silent bus; only the end of the
// stream gives true. The timeout counts for each wait, not for the whole run, so every tag message
// starts it anew. The pipeline stays the caller's to release, but is back in the NULL state on
// return.
bool RunToEnd(GstElement* pipeline, int timeoutMs, GstTagList** tags = nullptr)
{
    GstBus* bus = gst_element_get_bus(pipeline);
    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    while (ok) {
        GstMessage* m = gst_bus_timed_pop_filtered(
            bus, GstClockTime(timeoutMs) * GST_MSECOND,
            GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_TAG));
        if (!m) {
            // No message within the timeout: the run counts as failed.
            ok = false;
            break;
        }
        const auto type = GST_MESSAGE_TYPE(m);
        if (type == GST_MESSAGE_TAG && tags) {
            GstTagList* list = nullptr;
            gst_message_parse_tag(m, &list);
            // Appending keeps what earlier messages brought and adds the new values behind it, so
            // a tag announced twice does not lose its first value. The parsed list belongs to this
            // function and is released at once.
            gst_tag_list_insert(*tags, list, GST_TAG_MERGE_APPEND);
            gst_tag_list_unref(list);
        }
        gst_message_unref(m);
        if (type == GST_MESSAGE_ERROR)
            ok = false;
        // Tag messages only feed the list; the end of the stream and an error both leave the loop,
        // the error with ok already false.
        if (type != GST_MESSAGE_TAG)
            break;
    }
    // Going to NULL stops the streaming threads and closes the files. Decode relies on that
    // because its probe writes into objects on the stack, and MakeTone because TagLib opens the
    // same file next.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    return ok;
}

// Shared with the streaming threads; every access holds the mutex, which shows
// ThreadSanitizer the order that GStreamer's own (unseen) locks keep.
struct DecodeState {
    std::mutex mutex;
    GstElement* convert = nullptr;
    Decoded* out = nullptr;
};

// Runs on a streaming thread for each buffer that reaches the sink and adds up its length in
// samples per channel. A stereo buffer of 4096 bytes counts as 4096 / (2 * 2) = 1024 samples. Rate
// and channels are taken from the pad's current caps each time, so the last format seen is the one
// reported.
GstPadProbeReturn CountSamples(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* state = static_cast<DecodeState*>(data);
    const std::lock_guard lock(state->mutex);
    Decoded* out = state->out;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps && buffer) {
        GstStructure* s = gst_caps_get_structure(caps, 0);
        gst_structure_get_int(s, "rate", &out->rate);
        gst_structure_get_int(s, "channels", &out->channels);
        // Converted to S16 below, so two bytes per sample.
        if (out->channels > 0)
            out->samples += qint64(gst_buffer_get_size(buffer)) / (2 * out->channels);
    }
    if (caps)
        gst_caps_unref(caps);
    // Lets the buffer pass and keeps the probe in place for the next one.
    return GST_PAD_PROBE_OK;
}

// Called when decodebin has found a stream and made a pad for it, which is why this link cannot be
// made while the pipeline is built. The first pad that links wins; a pad that does not fit leaves
// the converter free for the next one.
void LinkDecoded(GstElement*, GstPad* pad, gpointer data)
{
    auto* state = static_cast<DecodeState*>(data);
    GstElement* convert = nullptr;
    {
        // The lock covers only the copy of the pointer, so the linking below runs without it.
        const std::lock_guard lock(state->mutex);
        convert = state->convert;
    }
    GstPad* sink = gst_element_get_static_pad(convert, "sink");
    if (!gst_pad_is_linked(sink))
        gst_pad_link(pad, sink);
    gst_object_unref(sink);
}

// Turns one tag of the list into a "name=value" line. Only the first value is taken, and a value
// that is not a string leaves the right side empty: a boolean "has-crc" becomes "has-crc=", which
// is still enough for hasTag.
void CollectTag(const GstTagList* list, const gchar* tag, gpointer data)
{
    auto* out = static_cast<Decoded*>(data);
    const GValue* value = gst_tag_list_get_value_index(list, tag, 0);
    gchar* text = value && G_VALUE_HOLDS_STRING(value) ? g_value_dup_string(value) : g_strdup("");
    out->tags << QString::fromUtf8(tag) + '=' + QString::fromUtf8(text);
    g_free(text);
}

}  // namespace

QByteArray TinyPng() { return QByteArray(reinterpret_cast<const char*>(kPng), sizeof kPng); }

// Fills the picture with random colours from a fixed seed, so the same size and quality give the
// same pixels on every run.
QByteArray NoisyJpeg(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20261215);
    for (int y = 0; y < height; ++y) {
        // A pixel of this format is one 32-bit word; the top byte is set and the lower 24 bits are
        // random.
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", quality);
    return data;
}

// The '=' belongs to the comparison, so "title" does not match a line such as "title-sortname=x".
// Upper and lower case count as different.
bool Decoded::hasTag(const QString& name) const
{
    for (const QString& t : tags)
        if (t.startsWith(name + '='))
            return true;
    return false;
}

// Builds source, caps filter and converter for every format, then the elements of the chosen
// format between converter and file. Tags are handed to the tagging element before the run, since
// it writes them into the stream; only M4A is tagged afterwards, in the finished file. Each link
// result is folded into 'linked', and a failed link means the pipeline is never run.
bool MakeTone(const QString& path, const ToneSpec& spec)
{
    gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_pipeline_new("fixture");
    GstElement* src = gst_element_factory_make("audiotestsrc", nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* sink = gst_element_factory_make("filesink", nullptr);
    // One buffer holds a tenth of a second, so the length is set in tenths: 0.3 s at 44100 Hz
    // gives 4410 samples a buffer and int(3.5) = 3 buffers, 13230 samples in all. Adding 0.5
    // rounds to the nearest tenth.
    const int perBuffer = spec.rate / 10;
    g_object_set(src, "wave", spec.noise ? 5 /* white noise */ : spec.pink ? 6 /* pink noise */ : 0 /* sine */, "samplesperbuffer", perBuffer, "num-buffers",
                 int(spec.seconds * 10 + 0.5), "freq", spec.freq, nullptr);
    // The test source would agree on whatever rate and channels suit the next element; this filter
    // pins them to the spec.
    GstCaps* c = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, spec.rate, "channels", G_TYPE_INT,
                                     spec.channels, nullptr);
    g_object_set(caps, "caps", c, nullptr);
    gst_caps_unref(c);
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    // The bin takes over the elements, so releasing the pipeline releases them too.
    gst_bin_add_many(GST_BIN(pipeline), src, caps, convert, sink, nullptr);
    // The converter's output stays open here; the branches below join it to the file through their
    // own elements.
    bool linked = gst_element_link_many(src, caps, convert, nullptr);
    // WAV and FLAC are tagged by their encoder (a LIST INFO chunk, Vorbis comments), MP3 by
    // an ID3v2 writer after the encoder.
    GstElement* tagger = nullptr;
    if (spec.format == Format::Mp3) {
        GstElement* enc = gst_element_factory_make("lamemp3enc", nullptr);
        tagger = gst_element_factory_make("id3v2mux", nullptr);
        gst_bin_add_many(GST_BIN(pipeline), enc, tagger, nullptr);
        linked = linked && gst_element_link_many(convert, enc, tagger, sink, nullptr);
    } else if (spec.format == Format::M4a || spec.format == Format::Opus || spec.format == Format::Ogg) {
        // AAC in MP4 is tagged by its muxer; Opus and Vorbis by their encoders.
        const bool m4a = spec.format == Format::M4a;
        GstElement* enc = gst_element_factory_make(m4a ? "avenc_aac" : spec.format == Format::Opus ? "opusenc" : "vorbisenc", nullptr);
        GstElement* mux = gst_element_factory_make(m4a ? "mp4mux" : "oggmux", nullptr);
        // Without these plugins the fixture cannot be made. Whichever of the two does exist is put
        // into the pipeline first, so that releasing the pipeline frees it as well.
        if (!enc || !mux) {
            for (GstElement* made : {enc, mux})
                if (made)
                    gst_bin_add(GST_BIN(pipeline), made);
            gst_object_unref(pipeline);
            return false;
        }
        tagger = m4a ? mux : enc;
        gst_bin_add_many(GST_BIN(pipeline), enc, mux, nullptr);
        linked = linked && gst_element_link_many(convert, enc, mux, sink, nullptr);
    } else {
        tagger = gst_element_factory_make(spec.format == Format::Wav ? "wavenc" : "flacenc", nullptr);
        gst_bin_add(GST_BIN(pipeline), tagger);
        linked = linked && gst_element_link_many(convert, tagger, sink, nullptr);
    }
    GstTagSetter* setter = GST_TAG_SETTER(tagger);
    GstTagList* tags = gst_tag_list_new_empty();
    if (!spec.title.isEmpty())
        gst_tag_list_add(tags, GST_TAG_MERGE_APPEND, GST_TAG_TITLE, spec.title.toUtf8().constData(), nullptr);
    if (!spec.artist.isEmpty())
        gst_tag_list_add(tags, GST_TAG_MERGE_APPEND, GST_TAG_ARTIST, spec.artist.toUtf8().constData(), nullptr);
    // Each comment becomes the tag GStreamer reads it as (an extended comment when
    // it has no name for it); the tagger writes it back in its own format.
    for (const QString& comment : spec.comments) {
        // The first '=' parts name and value, so a value may contain more of them.
        const qsizetype eq = comment.indexOf('=');
        gst_vorbis_tag_add(tags, comment.left(eq).toUtf8().constData(), comment.mid(eq + 1).toUtf8().constData());
    }
    // The text is converted to the type GStreamer registered for the tag, so the name must be a
    // registered one. A value that does not convert is left out.
    for (const QString& tag : spec.gstTags) {
        const QByteArray name = tag.section('=', 0, 0).toUtf8();
        GValue value = G_VALUE_INIT;
        g_value_init(&value, gst_tag_get_type(name.constData()));
        if (gst_value_deserialize(&value, tag.section('=', 1).toUtf8().constData()))
            gst_tag_list_add_value(tags, GST_TAG_MERGE_APPEND, name.constData(), &value);
        g_value_unset(&value);
    }
    for (const Picture& picture : spec.pictures) {
        GstBuffer* image = gst_buffer_new_memdup(picture.data.constData(), gsize(picture.data.size()));
        GstCaps* imageCaps = gst_caps_new_empty_simple(picture.mime.constData());
        // The image type travels in the sample's info structure, which the sample takes over.
        // Buffer and caps are only referenced by it, hence their own releases below.
        GstStructure* info = gst_structure_new("GstTagImageInfo", "image-type", GST_TYPE_TAG_IMAGE_TYPE,
                                               picture.type, nullptr);
        GstSample* sample = gst_sample_new(image, imageCaps, nullptr, info);
        gst_tag_list_add(tags, GST_TAG_MERGE_APPEND, GST_TAG_IMAGE, sample, nullptr);
        gst_sample_unref(sample);
        gst_caps_unref(imageCaps);
        gst_buffer_unref(image);
    }
    // An MP4 is tagged the way taggers do it, in its metadata after muxing, where
    // GStreamer reads the tags as the file's and not the stream's.
    if (spec.format != Format::M4a)
        gst_tag_setter_merge_tags(setter, tags, GST_TAG_MERGE_REPLACE);
    gst_tag_list_unref(tags);
    bool ok = linked && RunToEnd(pipeline, 30000);
    gst_object_unref(pipeline);
    // RunToEnd has closed the file by now. Of the spec only title, artist and the "album=" entry
    // are written here; for M4A, comments, pictures and other tags have no effect.
    if (ok && spec.format == Format::M4a && (!spec.title.isEmpty() || !spec.artist.isEmpty() || !spec.gstTags.isEmpty())) {
        TagLib::FileRef file(QFile::encodeName(path).constData());
        ok = !file.isNull() && file.tag();
        if (ok) {
            file.tag()->setTitle(TagLib::String(spec.title.toStdString(), TagLib::String::UTF8));
            file.tag()->setArtist(TagLib::String(spec.artist.toStdString(), TagLib::String::UTF8));
            for (const QString& tag : spec.gstTags)
                if (tag.startsWith(QStringLiteral("album=")))
                    file.tag()->setAlbum(TagLib::String(tag.mid(6).toStdString(), TagLib::String::UTF8));
            ok = file.save();
        }
    }
    return ok;
}

// Plays the file into a sink that discards it and counts what arrives. The link from decodebin to
// the converter is missing at first and is made by LinkDecoded during the run.
Decoded Decode(const QString& path)
{
    gst_init(nullptr, nullptr);
    Decoded out;
    GstElement* pipeline = gst_pipeline_new("readback");
    GstElement* src = gst_element_factory_make("filesrc", nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // Fixes the sample size at two bytes, the figure CountSamples divides by.
    GstCaps* s16 = gst_caps_from_string("audio/x-raw,format=S16LE");
    g_object_set(caps, "caps", s16, nullptr);
    gst_caps_unref(s16);
    g_object_set(src, "location", QFile::encodeName(path).constData(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), src, decode, convert, caps, sink, nullptr);
    gst_element_link(src, decode);
    gst_element_link_many(convert, caps, sink, nullptr);
    DecodeState state;
    {
        const std::lock_guard lock(state.mutex);
        state.convert = convert;
        state.out = &out;
    }
    g_signal_connect(decode, "pad-added", G_CALLBACK(LinkDecoded), &state);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    // The probe sits behind the caps filter, so it sees the converted samples and not the file's
    // own format.
    gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, CountSamples, &state, nullptr);
    gst_object_unref(sinkPad);
    GstTagList* tags = gst_tag_list_new_empty();
    const bool ran = RunToEnd(pipeline, 30000, &tags);
    {
        const std::lock_guard stopped(state.mutex);  // the streaming threads are done with 'out'
        // Reaching the end is not enough: a file that yields no samples is not ok either.
        out.ok = ran && out.samples > 0;
    }
    gst_tag_list_foreach(tags, CollectTag, &out);
    gst_tag_list_unref(tags);
    gst_object_unref(pipeline);
    return out;
}

// Besides a failed start, -1 also stands for a tool that overran its time and was killed, and for
// one that crashed.
int RunTool(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output)
{
    QProcess process;
    // With output wanted, the error channel is kept apart so that warnings do not mix with the
    // text to be parsed.
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList VorbisComments(const QString& path)
{
    QByteArray listing;
    // -R: the comments as stored (UTF-8), not converted to the locale's character set.
    if (RunTool(QStringLiteral("vorbiscomment"), {QStringLiteral("-l"), QStringLiteral("-R"), path}, 60000, &listing) != 0)
        return {};
    // One entry per line, so a comment whose value contains a line break comes back in pieces.
    return QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts);
}

namespace {

// The CRC of an Ogg page: CRC-32 with the polynomial 0x04C11DB7, not reflected, from 0.
quint32 OggCrc(const QByteArray& page)
{
    quint32 crc = 0;
    for (const char byte : page) {
        // Bits go in from the top, so each byte is placed in the highest eight.
        crc ^= quint32(quint8(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace

// Walks from page to page by the lengths in their headers. At 0.5 s and 44100 Hz the limit is
// 22050, and the first page whose granule position lies above it is still copied, as the last. A
// source that cannot be opened, or a page that does not start with "OggS", gives false before
// anything is written.
bool CutOgg(const QString& from, const QString& to, double seconds, int rate)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    const qint64 lastGranule = qint64(seconds * rate);
    QByteArray out;
    for (qsizetype at = 0; at + 27 <= data.size();) {
        if (data.mid(at, 4) != "OggS")
            return false;
        // A page is 27 bytes of header, one length byte per segment and then the segments: two
        // segments of 255 and 10 bytes make 27 + 2 + 265 = 294.
        const int segments = quint8(data.at(at + 26));
        qsizetype size = 27 + segments;
        for (int i = 0; i < segments; ++i)
            size += quint8(data.at(at + 27 + i));
        QByteArray page = data.mid(at, size);
        at += size;
        qint64 granule = 0;
        // The position is stored with its lowest byte first, so it is read from the back. A page
        // on which no packet ends has all bits set, which gives -1 and never passes the limit.
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | quint8(page.at(6 + i));
        // The final page of the source is also marked, for a cut longer than the file.
        const bool last = granule > lastGranule || at >= data.size();
        if (last) {
            page[5] = char(page.at(5) | 0x04);  // the end of the stream
            // The new flag changes the page, so its checksum must be made again, and that is
            // computed with the checksum field itself at zero.
            page.replace(22, 4, QByteArray(4, '\0'));
            const quint32 crc = OggCrc(page);
            for (int i = 0; i < 4; ++i)
                page[22 + i] = char(crc >> (8 * i));
        }
        out += page;
        if (last)
            break;
    }
    QFile file(to);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

// The tool's write mode replaces the whole set of comments, so all are read, entries of this name
// dropped in whatever case they are written, the new one appended and everything written back from
// a temporary list beside the file. A file without comments gives false, as it looks the same as
// one that cannot be read.
bool SetVorbisComment(const QString& path, const QString& name, const QString& value)
{
    QStringList comments = VorbisComments(path);
    if (comments.isEmpty())
        return false;
    const QString prefix = name + QLatin1Char('=');
    comments.erase(std::remove_if(comments.begin(), comments.end(),
                                  [&](const QString& c) { return c.startsWith(prefix, Qt::CaseInsensitive); }),
                   comments.end());
    comments.append(prefix + value);
    const QString list = path + QStringLiteral(".comments");
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(comments.join('\n').toUtf8() + '\n') < 0)
        return false;
    // Closing flushes the list to disk before the tool opens it.
    file.close();
    const bool ok = RunTool(QStringLiteral("vorbiscomment"), {QStringLiteral("-w"), QStringLiteral("-R"), QStringLiteral("-c"), list, path}) == 0;
    QFile::remove(list);
    return ok;
}

}  // namespace fixtures
