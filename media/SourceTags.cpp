#include "media/SourceTags.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/opusfile.h>
#include <taglib/aifffile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/mpegheader.h>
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
    return dynamic_cast<TagLib::FLAC::File*>(file) || dynamic_cast<TagLib::RIFF::WAV::File*>(file)
        || dynamic_cast<TagLib::RIFF::AIFF::File*>(file) || dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)
        || dynamic_cast<TagLib::Ogg::Opus::File*>(file) || dynamic_cast<TagLib::MP4::File*>(file);
}

// An MP3 without an index of its frames (a Xing or VBRI header), whose length TagLib
// only guesses from the first frame's bit rate: its frame headers are walked and their
// samples counted, without decoding. Nothing when the frames cannot be followed.
std::optional<double> countedMp3Seconds(TagLib::MPEG::File* mp3)
{
    long offset = mp3->firstFrameOffset();
    const long end = mp3->length();
    double seconds = 0;
    long frames = 0;
    while (offset >= 0 && offset + 4 <= end) {
        const TagLib::MPEG::Header header(mp3, offset, false);
        if (!header.isValid() || header.frameLength() <= 0 || header.sampleRate() <= 0)
            break;
        seconds += double(header.samplesPerFrame()) / header.sampleRate();
        offset += header.frameLength();
        ++frames;
    }
    if (frames == 0)
        return std::nullopt;
    return seconds;
}

// The file read through a descriptor already open, under its own name, by which TagLib
// tells its kind.
class NamedStream : public TagLib::FileStream {
public:
    NamedStream(int fd, QByteArray name) : TagLib::FileStream(fd, true), m_name(std::move(name)) {}
    TagLib::FileName name() const override { return m_name.constData(); }

private:
    QByteArray m_name;
};

}  // namespace

std::optional<SongInfo> ReadSourceTags(const QByteArray& nativePath)
{
    // Opened without waiting and checked on the open file: a pipe or a device, also one
    // put in the file's place meanwhile, is never read.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    NamedStream stream(fd, nativePath);  // owns fd from here on
    if (!stream.isOpen())
        return std::nullopt;
    const TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.audioProperties() || ref.audioProperties()->lengthInMilliseconds() <= 0)
        return std::nullopt;
    SongInfo song;
    song.seconds = ref.audioProperties()->lengthInMilliseconds() / 1000.0;
    song.exactLength = measured(ref.file());
    // What the encoder will be given, for the space a transcode needs.
    song.channels = std::max(ref.audioProperties()->channels(), 0);
    song.rate = std::max(ref.audioProperties()->sampleRate(), 0);
    if (auto* mp3 = dynamic_cast<TagLib::MPEG::File*>(ref.file())) {
        const TagLib::MPEG::Properties* properties = mp3->audioProperties();
        if (properties && properties->xingHeader() && properties->xingHeader()->totalFrames() > 0) {
            song.exactLength = true;
        } else if (const std::optional<double> counted = countedMp3Seconds(mp3)) {
            song.seconds = *counted;
            song.exactLength = true;
        }
    }
    const TagLib::PropertyMap tags = ref.file()->properties();
    song.title = joined(tags, "TITLE");
    song.artist = joined(tags, "ARTIST");
    song.album = joined(tags, "ALBUM");
    return song;
}

}  // namespace media
