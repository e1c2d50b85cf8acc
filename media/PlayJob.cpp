#include "media/PlayJob.h"

#include "core/DebugLog.h"
#include "media/DSUtils.h"
#include "media/JobTexts.h"
#include "platform/NativePath.h"

#include <QTimer>

namespace media {

PlayJob::PlayJob(QString source, IMediaRuntime& runtime, DebugLog& log, QString logPrefix, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_prefix(std::move(logPrefix)), m_log(log),
      m_runtime(runtime)
{
}

PlayJob::~PlayJob()
{
    if (!m_finished && m_control)
        m_control->Stop();  // ends a decode check or a playback
}

void PlayJob::start()
{
    QTimer::singleShot(0, this, [this] { begin(); });
}

void PlayJob::stop()
{
    if (m_finished)
        return;
    m_stopRequested = true;
    if (m_control)
        m_control->Stop();  // silent now; a check still running ends at once
    if (m_playing) {
        m_playing = false;
        QTimer::singleShot(0, this, [this] { playStopped(); });
    }
}

// The first steps, from the event loop: the graph, its renderer, and the decode check,
// whose verdict comes to rendered().
void PlayJob::begin()
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    try {
        m_log.write(QStringLiteral("Open COM interface for DirectShow"));
        {
            std::shared_ptr<IGraphBuilder> created;
            m_graphResult = m_runtime.CreateGraph(created);
            m_graph = Failed(m_graphResult) ? nullptr : std::move(created);
        }
        m_log.write(QStringLiteral("Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x")
                    + HResultHex(m_graphResult));
        if (!m_graph)
            return end(false);
        m_control = mediaQuery<IMediaControl>(m_graph);
        m_event = mediaQuery<IMediaEvent>(m_graph);
        if (m_control)
            m_control->Stop();
        AddFilterByClsid(m_runtime, *m_graph, CLSID_DSoundRender, QStringLiteral("Direct Sound Renderer"), m_renderer);

        m_log.write(QStringLiteral("Ask DirectShow to build graph for ") + DisplayPath(m_source));
        m_graph->RenderFileAsync(m_source, [this, alive = std::weak_ptr<int>(m_alive)](HRESULT result) {
            if (!alive.expired())
                rendered(result);
        });
    } catch (...) {
        return end(false);
    }
    // Stopped before the check began: it ends at once, and the playback never starts.
    if (m_stopRequested && m_control)
        m_control->Stop();
}

// The decode check's verdict has come.
void PlayJob::rendered(HRESULT result)
{
    if (m_finished)
        return;
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_graphResult = result;
    bool plays = false;
    try {
        plays = afterRender();
    } catch (...) {
        plays = false;
    }
    if (!plays)
        return end(false);
    m_playing = true;
    // Whoever shows the playback may stop it from here: the end then comes later.
    emit playing(!(m_control && m_control->PlaysSilently()));
}

// From the decode check's verdict to the playback's start; false when it does not play.
bool PlayJob::afterRender()
{
    m_log.write(QStringLiteral("Graph HResult (0=OK): 0x") + HResultHex(m_graphResult));
    if (m_stopRequested) {
        // Stopped while the file was being checked, whatever the check found: nothing
        // plays and nothing is told.
        m_log.write(QStringLiteral("This file could not be converted"));
        m_failure = TransferFailure::Stopped;
        return false;
    }
    if (Failed(m_graphResult)) {
        // A playback has no row to tell why: it always says so.
        m_failure = RenderFailure(m_graphResult, m_source);
        emit refused(m_failure);
        return false;
    }
    m_log.write(QStringLiteral("Run DirectShow graph..."));
    const HRESULT started = m_control ? m_control->Run() : E_NOINTERFACE;
    if (Failed(started)) {
        const HRESULT why = m_event ? m_event->AbortResult() : started;
        if (m_control)
            m_control->Stop();
        // Checked as audio, yet it does not play: broken further in, or unreadable.
        m_failure = why == STG_E_READFAULT ? TransferFailure::CouldNotRead : TransferFailure::Damaged;
        emit refused(m_failure);
        return false;
    }
    return true;
}

// The playback was stopped (its box closed): it ends.
void PlayJob::playStopped()
{
    if (m_finished)
        return;
    const DebugLogPrefix prefix(m_log, m_prefix);
    if (m_control)
        m_control->Stop();
    // Nothing is written while playing, so there is no file to measure.
    m_log.write(QStringLiteral("Completed, File Size is: 0 KiB."));
    end(true);
}

// Clears the graph and tells the end; a playback that ran writes "Done.".
void PlayJob::end(bool played)
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_finished = true;
    m_playing = false;
    m_log.write(QStringLiteral("Clear DirectShow graph..."));
    try {
        if (m_graph)
            ClearGraph(*m_graph);
    } catch (...) {
        // The references below are dropped all the same.
    }
    m_control.reset();
    m_event.reset();
    m_renderer.reset();
    m_graph.reset();
    m_log.write(QStringLiteral("Release COM interface objects"));
    if (played)
        m_log.write(QStringLiteral("Done."));
    emit ended(played ? TransferFailure::None : m_failure);  // may destroy the job: nothing follows
}

}  // namespace media
