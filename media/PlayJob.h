#pragma once
// One playback of one file through the audio device. start() returns at once; the steps
// run from the event loop: the graph is made, the decode check runs beside the loop, and
// the file plays until stop(). The job tells the user nothing itself: it reports that it
// plays (and whether it can be heard), why it cannot play, and its end; whoever shows the
// playback (the window) opens the boxes from those (media/JobTexts.h has the texts) and
// stops the job once the user closes its box.
#include "core/DebugLog.h"
#include "media/GraphContract.h"
#include "platform/TransferFailure.h"

#include <QObject>
#include <QString>
#include <memory>

namespace media {

class PlayJob : public QObject {
    Q_OBJECT
public:
    // Its lines go to 'log', each starting with logPrefix. The graph and its filters come
    // from 'runtime'.
    PlayJob(QString source, IMediaRuntime& runtime, DebugLog& log, QString logPrefix = {},
            QObject* parent = nullptr);
    // A job still checking or playing is stopped; 'ended' is not emitted then.
    ~PlayJob() override;
    PlayJob(const PlayJob&) = delete;
    PlayJob& operator=(const PlayJob&) = delete;

    // Returns at once; the signals come later from the event loop.
    void start();
    // Ends the playback (or the check before it): 'ended' follows from the event loop.
    void stop();
    bool finished() const { return m_finished; }
    const QString& source() const { return m_source; }

    // The graph, for diagnostics and tests; let go (with all it holds) once the job has ended.
    const std::shared_ptr<IGraphBuilder>& graph() const { return m_graph; }
    HRESULT graphResult() const { return m_graphResult; }

signals:
    // The file plays now; 'audible' is false when no audio device takes the sound.
    void playing(bool audible);
    // The file cannot be played, and why: what the user is to be told. 'ended' follows.
    void refused(TransferFailure failure);
    // The job is over: None once a file that played has been stopped, else why it did not
    // play (Stopped when stopped before it played). Nothing of the job runs after it.
    void ended(TransferFailure failure);

private:
    void begin();
    void rendered(HRESULT result);
    bool afterRender();
    void playStopped();
    void end(bool played);

    const QString m_source;
    const QString m_prefix;
    DebugLog& m_log;
    IMediaRuntime& m_runtime;
    TransferFailure m_failure = TransferFailure::Other;
    bool m_stopRequested = false;
    bool m_playing = false;
    bool m_finished = false;
    HRESULT m_graphResult = S_OK;
    // Expires with the job: the decode check's answer is dropped once it has gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    std::shared_ptr<IGraphBuilder> m_graph;
    std::shared_ptr<IMediaControl> m_control;
    std::shared_ptr<IMediaEvent> m_event;
    std::shared_ptr<IBaseFilter> m_renderer;
};

}  // namespace media
