#pragma once
// Proves that a file holds audio a decoder accepts, before anything is written: a cheap
// look at the path, then a bounded preroll of
// filesrc ! decodebin ! audioconvert ! audioresample ! fakesink.
// The check never waits: it runs on GStreamer's threads, and its verdict comes back to
// the thread that started it through its event loop.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class DebugLog;

namespace media::gst {

struct PrerollResult {
    bool ok = false;
    QString decoder;  // factory name of the decoder (or parser) that GStreamer picked
    QString reason;   // why the file was refused
    bool readFailed = false;  // refused because reading the file failed
    bool noAudio = false;     // refused because its streams are all of other kinds (video)
    bool timedOut = false;    // no verdict within the time: nothing is known about the file
    bool cancelled = false;   // given up because cancel() was called
};

// A regular, non-empty file (a pipe, a folder or an empty file never reaches GStreamer).
bool IsRegularNonEmptyFile(const QByteArray& location);

class PrerollCheck {
public:
    using Done = std::function<void(const PrerollResult&)>;
    // A missing GStreamer element is named in the log.
    explicit PrerollCheck(DebugLog& log);
    // Stops a check still running; its 'done' is then never called.
    ~PrerollCheck();
    PrerollCheck(const PrerollCheck&) = delete;
    PrerollCheck& operator=(const PrerollCheck&) = delete;

    // Starts the check of one file; 'done' is called once, from the event loop, never from
    // inside this call. One check per object at a time.
    void start(const QByteArray& location, int timeoutMs, Done done);
    // Ends a running check at once: its 'done' gets a cancelled result. Nothing otherwise.
    void cancel();
    bool running() const;

    struct Check;  // one check's pipeline and state

private:
    DebugLog& m_log;
    std::unique_ptr<Check> m_check;
};

}  // namespace media::gst
