#pragma once
// Short audio fixtures made with GStreamer itself, and a decoder that reads an output
// back (rate, channels, duration in samples, tags).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fixtures {

enum class Format { Wav, Mp3 };

struct ToneSpec {
    ToneSpec(Format f = Format::Wav, double s = 1.0, int r = 44100, int c = 2)
        : format(f), seconds(s), rate(r), channels(c)
    {
    }
    Format format;
    double seconds;
    int rate;
    int channels;
    QString title;    // MP3 only: ID3 tags
    QString artist;
    bool picture = false;  // MP3 only: an embedded cover image
    bool noise = false;    // white noise instead of a sine: hard to compress
};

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
int RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000);

}  // namespace fixtures
