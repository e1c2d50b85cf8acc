#pragma once
// Proves that a file holds audio a decoder accepts, before anything is written: a cheap
// look at the path, then a bounded preroll of
// filesrc ! decodebin ! audioconvert ! audioresample ! fakesink.
#include <QString>

namespace media::gst {

struct PrerollResult {
    bool ok = false;
    QString decoder;  // factory name of the decoder (or parser) that GStreamer picked
    QString reason;   // why the file was refused
    bool readFailed = false;  // refused because reading the file failed
    bool noAudio = false;     // refused because its streams are all of other kinds (video)
    bool timedOut = false;    // no verdict within the time: nothing is known about the file
    bool cancelled = false;   // given up because *cancel became true
};

// A regular, non-empty file (a pipe, a folder or an empty file never reaches GStreamer).
bool IsRegularNonEmptyFile(const QByteArray& location);

// 'cancel', when given, is looked at several times a second while the check waits: once it
// is true the check ends at once.
PrerollResult PrerollAudio(const QByteArray& location, int timeoutMs = 10000, const bool* cancel = nullptr);

}  // namespace media::gst
