#pragma once
// Short audio fixtures made with GStreamer itself, and a decoder that reads an output
// back (rate, channels, duration in samples, tags).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace fixtures {

enum class Format { Wav, Mp3, Flac, M4a, Opus, Ogg };

// A picture to embed, with its GStreamer image type (GstTagImageType: 1 is the front
// cover, 2 the back cover, 0 undefined).
struct Picture {
    QByteArray data;
    QByteArray mime;
    int type = 1;
};

struct ToneSpec {
    ToneSpec(Format f = Format::Wav, double s = 1.0, int r = 44100, int c = 2)
        : format(f), seconds(s), rate(r), channels(c)
    {
    }
    Format format;
    double seconds;
    int rate;
    int channels;
    // Tags, as far as the format's writer can store them (WAV: a few text tags).
    QString title;
    QString artist;
    QStringList comments;     // as Vorbis comments "NAME=value", read the way GStreamer reads them
    QStringList gstTags;      // by GStreamer name, "keywords=value" ("album=Album A")
    QList<Picture> pictures;  // MP3 and FLAC
    bool noise = false;       // white noise instead of a sine: hard to compress
    double freq = 440;        // of the sine: another pitch is other music
    bool pink = false;        // pink noise instead of a sine: about as hard to compress as music
};

// A 1x1 PNG, enough for a tagger to embed as cover art.
QByteArray TinyPng();

// A JPEG of random pixels: hard to compress, so big for its size in pixels.
QByteArray NoisyJpeg(int width, int height, int quality = 95);

// Writes the fixture; false when GStreamer could not make it.
bool MakeTone(const QString& path, const ToneSpec& spec);

struct Decoded {
    bool ok = false;
    int rate = 0;
    int channels = 0;
    qint64 samples = 0;  // per channel
    QStringList tags;    // "name=value" for every tag seen
    double seconds() const { return rate ? double(samples) / rate : 0.0; }
    bool hasTag(const QString& name) const;
};

Decoded Decode(const QString& path);

// Runs a tool with an argument list; its exit code, or -1 when it could not start.
// With output given, it receives what the tool printed on its standard output.
int RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000, QByteArray* output = nullptr);

// The Vorbis comments of an Ogg file as stored ("NAME=value", names as written), read by
// vorbiscomment; empty when it cannot read them.
QStringList VorbisComments(const QString& path);

// A cut of an Ogg file made the way a stream copy makes one: its pages as they are, up to
// the first one whose granule position passes 'seconds' at 'rate' samples a second, the
// last marked as the end of the stream. The headers, and so every comment, are kept.
bool CutOgg(const QString& from, const QString& to, double seconds, int rate = 44100);

// Sets the Vorbis comment 'name' of an Ogg file to 'value' and keeps every other one
// (vorbiscomment); false when that fails.
bool SetVorbisComment(const QString& path, const QString& name, const QString& value);

}  // namespace fixtures
