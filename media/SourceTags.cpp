#include "media/SourceTags.h"

#include <QStringList>

#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/opusfile.h>
#include <taglib/aifffile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xingheader.h>

namespace media {

namespace {

QString fromTagLib(const TagLib::String& text) { return QString::fromStdWString(text.toWString()); }

// Several values are joined by ", ", as GStreamer joins them and as they read back from
// the Ogg file a transcode writes.
QString joined(const TagLib::PropertyMap& tags, const char* name)
{
    const auto it = tags.find(name);
    if (it == tags.end() || it->second.isEmpty())
        return {};
    QStringList values;
    for (const TagLib::String& value : it->second)
        values << fromTagLib(value);
    return values.join(QStringLiteral(", "));
}

// Whether the format counts its samples: its length is then measured, not estimated.
bool measured(TagLib::File* file)
{
    if (dynamic_cast<TagLib::FLAC::File*>(file) || dynamic_cast<TagLib::RIFF::WAV::File*>(file)
        || dynamic_cast<TagLib::RIFF::AIFF::File*>(file) || dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)
        || dynamic_cast<TagLib::Ogg::Opus::File*>(file) || dynamic_cast<TagLib::MP4::File*>(file))
        return true;
    // An MP3 knows its length only from an index of its frames (a Xing or VBRI header);
    // without one it is estimated from the first frame's bit rate.
    if (auto* mp3 = dynamic_cast<TagLib::MPEG::File*>(file)) {
        const TagLib::MPEG::Properties* properties = mp3->audioProperties();
        return properties && properties->xingHeader() && properties->xingHeader()->totalFrames() > 0;
    }
    return false;
}

}  // namespace

std::optional<SongInfo> ReadSourceTags(const QByteArray& nativePath)
{
    const TagLib::FileRef ref(nativePath.constData(), true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.audioProperties() || ref.audioProperties()->lengthInMilliseconds() <= 0)
        return std::nullopt;
    SongInfo song;
    song.seconds = ref.audioProperties()->lengthInMilliseconds() / 1000.0;
    song.exactLength = measured(ref.file());
    const TagLib::PropertyMap tags = ref.file()->properties();
    song.title = joined(tags, "TITLE");
    song.artist = joined(tags, "ARTIST");
    song.album = joined(tags, "ALBUM");
    return song;
}

}  // namespace media
