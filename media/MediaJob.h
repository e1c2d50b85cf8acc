#pragma once
// One transcode or play of one file that runs beside the window's event loop, so that
// several can run at once. start() takes the steps up to the stream's start (the decode
// check pumps events meanwhile); the stream is then followed through the graph's notice
// and a one-second poll, and 'done' is called once, from the event loop, with the
// outcome. A play shows its box inside start() and is done when the box is closed.
#include "core/BusyScope.h"
#include "media/GraphContract.h"
#include "media/MediaRun.h"
#include "media/TemporaryOutput.h"
#include "platform/FileOps.h"
#include "platform/TransferFailure.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace media {

class MediaJob {
public:
    using Done = std::function<void(bool ok, TransferFailure failure)>;

    // The paths are the job's own copies. logPrefix starts each of its log lines. The
    // graph and its filters come from 'runtime', the program's own when none is given.
    MediaJob(QString source, QString final, QString temporary, QString logPrefix = {},
             IMediaRuntime* runtime = nullptr);
    // A job still streaming is stopped (its file removed); 'done' is not called then.
    ~MediaJob();
    MediaJob(const MediaJob&) = delete;
    MediaJob& operator=(const MediaJob&) = delete;

    void start(Done done);
    // Called after each progress update while the stream runs (several times a second),
    // once lastProgress() and figure() have the new values.
    void setProgressListener(std::function<void()> listener) { m_onProgress = std::move(listener); }
    // Whether a file that no decoder takes is told in a box (the default), which waits for
    // the user; without it the failure is only reported.
    void setDecoderBox(bool shown) { m_decoderBox = shown; }
    // Ends the job as a user abort, also while it is still being prepared: its stream
    // then never starts.
    void stop();
    bool finished() const { return m_finished; }
    // Where its stream stands; not running before the stream starts and after it ends.
    MediaRunProgress progress() const;
    // What its last progress update read (several times a second while it streams), and
    // the figure shown from it, e.g. "2830K 45%".
    const MediaRunProgress& lastProgress() const { return m_lastProgress; }
    // What the output holds now, in bytes (0 before it is made and once it has its name).
    std::uint64_t bytesWritten() const;
    const QString& figure() const { return m_figure; }
    // The status line its last progress update made: "Converting x... 2830K done... 45%".
    const QString& statusLine() const { return m_statusLine; }
    const QString& source() const { return m_source; }

private:
    enum class Step { Failed, Played, Streaming };
    Step setUp();
    bool buildEncoderChain();
    void poll();
    void showProgress();
    void complete(bool completed);
    void end(bool ok, bool normalEnd);
    void publish();
    bool fail(TransferFailure why)
    {
        m_failure = why;
        return false;
    }
    TransferFailure writeProblem() const;
    TransferFailure abortFailure(HRESULT why) const;

    const QString m_source;
    const QString m_final;
    const QString m_temporary;
    const QString m_prefix;
    IMediaRuntime& m_runtime;
    const bool m_play;
    const QString m_folder;
    TemporaryOutput m_output;
    SourceWatch m_sourceWatch;  // the source, held from before its decode check to the end
    TransferFailure m_failure = TransferFailure::Other;
    Done m_done;
    std::function<void()> m_onProgress;
    bool m_decoderBox = true;
    bool m_stopRequested = false;
    bool m_streaming = false;
    bool m_finished = false;
    QString m_figure;
    QString m_statusLine;
    MediaRunProgress m_lastProgress;
    std::optional<BusyScope> m_busy;

    // The graph and what the steps find in it; the program-wide names in MediaRun.h show
    // those of the last job that set them.
    std::shared_ptr<IGraphBuilder> m_graph;
    std::shared_ptr<IMediaControl> m_control;
    std::shared_ptr<IMediaEvent> m_event;
    std::shared_ptr<IBaseFilter> m_renderer;
    std::shared_ptr<IPin> m_sourcePin;
    std::shared_ptr<IBaseFilter> m_lastFilter;
    std::shared_ptr<IBaseFilter> m_encoder;
    std::shared_ptr<IPin> m_encoderIn;
    std::shared_ptr<IBaseFilter> m_mux;
    std::shared_ptr<IEncodeSettings> m_settings;
    std::shared_ptr<IFileSinkFilter> m_sink;

    // While streaming: the one-second poll (a log line each), the quarter-second figures,
    // and when the output last grew.
    QTimer m_poll;
    QTimer m_tick;
    QElapsedTimer m_sinceGrowth;
    std::uint64_t m_lastSize = 0;
};

// Every job started and not yet ended, oldest first.
const std::vector<MediaJob*>& RunningMediaJobs();

}  // namespace media
