#pragma once
// One transcode of one file that runs beside the window's event loop, so that several can
// run at once. start() returns at once; the steps run from the event loop: the graph is
// made, the decode check runs beside the loop and answers through a callback, the stream
// is then followed through the graph's notice and a one-second poll, and 'done' is called
// once, from the event loop, with the outcome. The job tells the user nothing itself: its
// owner shows the outcome (media/JobTexts.h has the texts). A play is a PlayJob.
#include "media/GraphContract.h"
#include "media/MediaRun.h"
#include "core/DebugLog.h"
#include "core/SerialWorker.h"
#include "media/TemporaryOutput.h"
#include "platform/FileOps.h"
#include "platform/TransferFailure.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace media {

class MediaJob {
public:
    using Done = std::function<void(bool ok, TransferFailure failure)>;

    // The paths are the job's own copies. Its lines go to 'log', each starting with
    // logPrefix. The graph and its filters come from 'runtime'; both outlive the job.
    MediaJob(QString source, QString final, QString temporary, QString logPrefix, DebugLog& log,
             IMediaRuntime& runtime, MediaJobOptions options = {});
    // A job still checking, streaming or playing is stopped (its file removed); 'done' is
    // not called then.
    ~MediaJob();
    MediaJob(const MediaJob&) = delete;
    MediaJob& operator=(const MediaJob&) = delete;

    // Returns at once; 'done' is called later from the event loop, never from inside a
    // call to the job.
    void start(Done done);
    // Called after each progress update while the stream runs (several times a second),
    // once lastProgress() and figure() have the new values.
    void setProgressListener(std::function<void()> listener) { m_onProgress = std::move(listener); }
    // The player's root held open, which the output is made, named and flushed through;
    // without one, the folder of the temporary path is opened when the output is made.
    // Call before start().
    void setPlayerRoot(std::shared_ptr<const PlayerRoot> root) { m_root = std::move(root); }
    // What the source was when its entry was planned: its identity record, which the
    // output is to carry, or, for a large source (recordBeside), its size and modification
    // time, the record then being worked out on a worker while the job transcodes and
    // written into the output's comment before the output takes its name.
    struct Plan {
        QString record;
        bool recordBeside = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;
    };
    // The plan, and what to call instead of 'done' when the source is no longer what was
    // planned (another record for its size and modification time, or another size or
    // modification time): the job then ends before anything is read or written, and its
    // owner plans the entry again (the record is worked out again on a worker, never on
    // the window's thread).
    void setPlan(Plan plan, std::function<void()> planAgain)
    {
        m_plan = std::move(plan);
        m_planAgain = std::move(planAgain);
    }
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
    const MediaJobOptions& options() const { return m_options; }

    // The graph and what the steps found in it, for diagnostics and tests. The end of the
    // job lets go of the graph and its control; the rest stay until the job goes.
    const std::shared_ptr<IGraphBuilder>& graph() const { return m_graph; }
    const std::shared_ptr<IMediaControl>& mediaControl() const { return m_control; }
    const std::shared_ptr<IMediaEvent>& mediaEvent() const { return m_event; }
    const std::shared_ptr<IPin>& sourcePin() const { return m_sourcePin; }
    const std::shared_ptr<IBaseFilter>& vorbisEncoder() const { return m_encoder; }
    const std::shared_ptr<IBaseFilter>& oggMux() const { return m_mux; }
    const std::shared_ptr<IEncodeSettings>& encodeSettings() const { return m_settings; }
    const std::shared_ptr<IFileSinkFilter>& fileSink() const { return m_sink; }
    // The result of the graph's last call the steps logged, and the last event code.
    HRESULT graphResult() const { return m_graphResult; }
    long eventCode() const { return m_eventCode; }

private:
    enum class Step { Failed, Streaming };
    void begin();
    void rendered(HRESULT result);
    Step afterRender();
    void proceed(Step step);
    bool buildEncoderChain();
    void poll();
    void showProgress();
    void complete(bool completed);
    // How the output's flushes and rename went, on the thread they ran on.
    struct Landing {
        enum class Step { None, Record, FlushData, Unmounted, Rename, FlushFolder };
        Step failed = Step::None;  // the step that failed, if any
        int error = 0;             // its errno
    };
    void land();
    void landed(const Landing& landing);
    void startRecord();
    void recordArrived(const QString& record);
    void end(bool ok, bool normalEnd);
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
    DebugLog& m_log;
    IMediaRuntime& m_runtime;
    const QString m_folder;
    std::shared_ptr<const PlayerRoot> m_root;  // the folder the output is written through
    TemporaryOutput m_output;
    SourceWatch m_sourceWatch;  // the source, held from before its decode check to the end
    TransferFailure m_failure = TransferFailure::Other;
    Done m_done;
    Plan m_plan;
    std::function<void()> m_planAgain;
    QString m_record;  // the record the output carries: the source's as it is watched
    // The record worked out beside the transcode: the output carries a stand-in of the
    // same length until it is known.
    QString m_recordStandIn;  // empty unless the output carries a stand-in
    std::optional<QString> m_recordFound;  // once the worker has ended (null: unreadable)
    bool m_awaitingRecord = false;  // the stream has ended; the landing waits for the record
    std::shared_ptr<std::atomic<bool>> m_recordCancelled;
    std::unique_ptr<WorkerCall> m_recordCall;
    std::function<void()> m_onProgress;
    const MediaJobOptions m_options;
    bool m_stopRequested = false;
    bool m_streaming = false;
    bool m_finished = false;
    QString m_figure;
    QString m_statusLine;
    MediaRunProgress m_lastProgress;
    HRESULT m_graphResult = S_OK;
    long m_eventCode = 0;
    // Expires with the job: calls queued for it from the event loop or the graph are
    // dropped once it has gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    // The graph and what the steps find in it.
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
    // The output's flushes and rename once the stream has ended. Last: gone first, so a job
    // that goes meanwhile waits for them before its output is let go.
    std::unique_ptr<WorkerCall> m_landing;
};


}  // namespace media
