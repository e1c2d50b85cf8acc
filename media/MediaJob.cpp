#include "media/MediaJob.h"

#include "core/DebugLog.h"
#include "core/MessageBox.h"
#include "media/DSUtils.h"
#include "media/DecodableTypes.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {
// A regular file named like a kind of audio that decodes here: one that fails to decode
// is damaged (or cut short), not something other than audio.
bool namedAsDecodable(const QString& source)
{
    struct stat st {};
    if (::stat(NativePath(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QString name = FileNamePart(source);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && DecodableAudioExtensions().contains(name.mid(dot + 1).toLower());
}

// The box's text for a source that cannot be played or converted.
QString refusalText(const QString& source, TransferFailure failure)
{
    if (failure == TransferFailure::NotAudio)
        return IsolatedPath(source)
            + QStringLiteral(": There is no decoder installed for this kind of file in your system.");
    return IsolatedPath(source) + QStringLiteral(": ") + TransferFailureText(failure) + QLatin1Char('.');
}

const QString PlayMode = QStringLiteral("Play");

std::vector<MediaJob*> g_running;

}  // namespace

const std::vector<MediaJob*>& RunningMediaJobs() { return g_running; }

MediaJob::MediaJob(QString source, QString final, QString temporary, QString logPrefix, IMediaRuntime* runtime)
    : m_source(std::move(source)), m_final(std::move(final)), m_temporary(std::move(temporary)),
      m_prefix(std::move(logPrefix)), m_runtime(runtime ? *runtime : MediaRuntime()), m_play(m_temporary == PlayMode), m_folder(FolderOf(m_temporary))
{
    m_poll.setInterval(1000);
    m_tick.setInterval(250);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    QObject::connect(&m_tick, &QTimer::timeout, [this] { showProgress(); });
}

MediaJob::~MediaJob()
{
    if (!m_finished && m_streaming) {
        m_done = nullptr;
        stop();
        if (!m_finished)
            complete(false);
    }
    std::erase(g_running, this);
}

// Why writing the output failed when the error says nothing precise: an output that is no
// longer there went with the player (a detached mount); else what its folder shows.
TransferFailure MediaJob::writeProblem() const
{
    if (m_output.folderMoved())
        return TransferFailure::FolderMoved;
    struct stat st {};
    if (!m_output.path().isEmpty() && ::lstat(NativePath(m_output.path()).constData(), &st) != 0
        && errno == ENOENT)
        return TransferFailure::PlayerRemoved;
    return FailureInFolder(m_folder);
}

// The reason the graph gave for an abort.
TransferFailure MediaJob::abortFailure(HRESULT why) const
{
    switch (why) {
    case STG_E_MEDIUMFULL:
        return TransferFailure::PlayerFull;
    case STG_E_READFAULT:
        return TransferFailure::CouldNotRead;
    default:
        return writeProblem();
    }
}

void MediaJob::publish()
{
    Graph = m_graph;
    MediaControl = m_control;
    MediaEvent = m_event;
    SoundRenderer = m_renderer;
    SourcePin = m_sourcePin;
    LastFilter = m_lastFilter;
    VorbisEncoder = m_encoder;
    EncoderInPin = m_encoderIn;
    OggMux = m_mux;
    EncodeSettings = m_settings;
    FileSink = m_sink;
}

MediaRunProgress MediaJob::progress() const
{
    MediaRunProgress p;
    if (m_play || !m_streaming)
        return p;
    p.running = true;
    p.bytes = FileSizeOf(m_output.path());
    if (const auto position = MediaRunProgressQueries() ? mediaQuery<IMediaPosition>(m_graph) : nullptr) {
        double seconds = 0;
        if (position->get_Duration(seconds) == S_OK && seconds > 0)
            p.duration = seconds;
        if (position->get_CurrentPosition(seconds) == S_OK && seconds >= 0)
            p.position = seconds;
    }
    return p;
}

std::uint64_t MediaJob::bytesWritten() const
{
    return m_finished || m_output.path().isEmpty() ? 0 : FileSizeOf(m_output.path());
}

void MediaJob::stop()
{
    if (m_finished)
        return;
    m_stopRequested = true;
    // Streaming, the graph's notice then ends the job as a user abort; still in the decode
    // check, the check ends at once and the stream never starts.
    if (m_control)
        m_control->Stop();
}

// The row's figure and the status line, with the share done where it is known.
void MediaJob::showProgress()
{
    if (!m_streaming)
        return;
    m_lastProgress = progress();
    const std::optional<int> percent = ProgressPercent(m_lastProgress);
    m_statusLine = UiText[15] + IsolatedPath(FileNamePart(m_source)) + QStringLiteral("... ")
        + QString::number(m_lastProgress.bytes / 1024) + QStringLiteral("K done...")
        + (percent ? QStringLiteral(" %1%").arg(*percent) : QString());
    m_figure = ProgressFigure(m_lastProgress);
    if (m_onProgress)
        m_onProgress();
}

// Cuts the renderer off the rendered graph and puts the Vorbis encoder and the Ogg
// multiplexer writing to a new temporary file in its place. False when the chain cannot
// be built.
bool MediaJob::buildEncoderChain()
{
    DebugLog(QStringLiteral("Remove last filter from graph and replace with Ogg writer"));
    RemoveLastFilter(*m_graph, m_sourcePin);
    GetLastFilter(*m_graph, m_lastFilter);
    DebugLog(QStringLiteral("Now the last filter in graph is ") + GetFilterName(m_lastFilter));

    AddFilterByClsid(m_runtime, *m_graph, CLSID_VorbisEncoder, QStringLiteral("Vorbis Encode Filter"), m_encoder);
    if (!m_encoder) {
        ShowMessage(UiText[1]);
        return false;
    }
    GetFirstPin(m_encoder, PINDIR_INPUT, m_encoderIn);
    m_graph->ConnectDirect(m_sourcePin, m_encoderIn);

    AddFilterByClsid(m_runtime, *m_graph, CLSID_OggMux, QStringLiteral("Ogg Mux Filter"), m_mux);
    if (!m_mux) {
        ShowMessage(UiText[1]);
        return false;
    }

    m_settings = mediaQuery<IEncodeSettings>(m_encoder);
    if (m_settings) {
        DebugLog(QStringLiteral("Set Encode Settings"));
        m_settings->SetQuality(EncodeQualityPosition());
    }
    m_sink = mediaQuery<IFileSinkFilter>(m_mux);
    if (m_sink) {
        if (!m_output.create(m_temporary)) {
            const int err = errno;
            DebugLog(QStringLiteral("Cannot create a temporary file in ") + DisplayPath(m_folder) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(std::strerror(err)));
            DebugLog(QStringLiteral("This file could not be converted"));
            return fail(WriteFailureIn(m_folder, err));
        }
        m_sink->SetFileName(m_output.path());
        DebugLog(QStringLiteral("Converting to temporary file name ") + DisplayPath(m_output.path()));
    } else {
        DebugLog(QStringLiteral("Cannot write output file"));
    }

    DebugLog(QStringLiteral("Connect ") + GetFilterName(m_encoder) + QStringLiteral(" and ") + GetFilterName(m_mux));
    GraphResult = ConnectFilters(*m_graph, m_encoder, m_mux);
    DebugLog(QStringLiteral("Connection HResult (0=OK): 0x") + HResultHex(GraphResult));
    if (Failed(GraphResult)) {
        DebugLog(QStringLiteral("This file could not be converted"));
        return false;
    }
    return true;
}

// The steps up to the stream's start; a play also plays, until the user closes its box.
MediaJob::Step MediaJob::setUp()
{
    DebugLog(QStringLiteral("Open COM interface for DirectShow"));
    {
        std::shared_ptr<IGraphBuilder> created;
        GraphResult = m_runtime.CreateGraph(created);
        m_graph = Failed(GraphResult) ? nullptr : std::move(created);
    }
    DebugLog(QStringLiteral("Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x")
             + HResultHex(GraphResult));
    if (!m_graph) {
        if (!m_play)
            DebugLog(QStringLiteral("This file could not be converted"));
        return Step::Failed;
    }
    m_control = mediaQuery<IMediaControl>(m_graph);
    m_event = mediaQuery<IMediaEvent>(m_graph);
    if (m_control)
        m_control->Stop();
    AddFilterByClsid(m_runtime, *m_graph, CLSID_DSoundRender, QStringLiteral("Direct Sound Renderer"), m_renderer);

    // A source something still writes to (a download, a recording) would be converted cut
    // short: what it is now is compared with what it is once the stream has ended.
    if (!m_play)
        m_sourceWatch.watch(NativePath(m_source));
    DebugLog(QStringLiteral("Ask DirectShow to build graph for ") + DisplayPath(m_source));
    GraphResult = m_graph->RenderFile(m_source);
    DebugLog(QStringLiteral("Graph HResult (0=OK): 0x") + HResultHex(GraphResult));
    if (m_stopRequested) {
        // Stopped while the file was being checked, whatever the check found: the stream
        // never starts, no file is made and no box is shown.
        DebugLog(QStringLiteral("This file could not be converted"));
        fail(TransferFailure::Stopped);
        return Step::Failed;
    }
    if (Failed(GraphResult)) {
        const bool unreadable = GraphResult == VFW_E_NOT_FOUND || GraphResult == STG_E_READFAULT
            || GraphResult == STG_E_ACCESSDENIED;
        m_failure = unreadable ? TransferFailure::CouldNotRead
            // A file of a kind that decodes is damaged, unless it only holds other streams.
            : GraphResult != VFW_E_CANNOT_RENDER && namedAsDecodable(m_source) ? TransferFailure::Damaged
                                         : TransferFailure::NotAudio;
        // A play has no row to tell why: it always says so in a box. A transfer's file that
        // cannot be read says so in its row; a caller that runs many files unattended tells
        // the others in their rows too.
        if (m_play || (!unreadable && m_decoderBox))
            ShowMessage(refusalText(m_source, m_failure));
        return Step::Failed;
    }

    if (!m_play && !buildEncoderChain())
        return Step::Failed;

    DebugLog(QStringLiteral("Run DirectShow graph..."));
    const HRESULT started = m_control ? m_control->Run() : E_NOINTERFACE;
    if (Failed(started)) {
        const HRESULT why = m_event ? m_event->AbortResult() : started;
        if (m_control)
            m_control->Stop();
        if (m_play) {
            // Checked as audio, yet it does not play: broken further in, or unreadable.
            m_failure = why == STG_E_READFAULT ? TransferFailure::CouldNotRead : TransferFailure::Damaged;
            ShowMessage(refusalText(m_source, m_failure));
        } else {
            DebugLog(QStringLiteral("This file could not be converted"));
            m_failure = abortFailure(why);
        }
        return Step::Failed;
    }

    if (m_play) {
        ShowMessage(QStringLiteral("Playing file ") + IsolatedPath(m_source) + QStringLiteral("...\nPress [OK] to stop."));
        m_control->Stop();
        // Nothing is written in play mode, so there is no file to measure.
        DebugLog(QStringLiteral("Completed, File Size is: 0 KiB."));
        return Step::Played;
    }
    if (!m_event)
        return Step::Failed;
    return Step::Streaming;
}

void MediaJob::start(Done done)
{
    m_done = std::move(done);
    g_running.push_back(this);
    m_busy.emplace();
    const DebugLogPrefix prefix(m_prefix);
    Step step = Step::Failed;
    try {
        step = setUp();
    } catch (...) {
        step = Step::Failed;
    }
    publish();
    if (step != Step::Streaming) {
        end(step == Step::Played, step == Step::Played);
        return;
    }
    m_streaming = true;
    m_sinceGrowth.start();
    m_lastSize = 0;
    if (const auto notified = mediaQuery<IMediaEventEx>(m_event))
        notified->SetNotify([this] { poll(); });
    m_poll.start();
    if (MediaRunProgressQueries())
        m_tick.start();
}

// Asks the graph how the stream stands without waiting: once a second, and whenever the
// graph says it has news.
void MediaJob::poll()
{
    if (!m_streaming || m_finished)
        return;
    const DebugLogPrefix prefix(m_prefix);
    m_poll.start();  // the next poll a second after this one
    long code = 0;
    GraphResult = m_event->WaitForCompletion(0, code);
    EventCode = code;
    const std::uint64_t size = FileSizeOf(m_output.path());
    DebugLog(QStringLiteral("  WaitForCompletion: ") + QString::number(EventCode) + QStringLiteral(", File Size is: ")
             + QString::number(size / 1024) + QStringLiteral(" KiB."));
    showProgress();
    if (m_finished)
        return;
    if (EventCode == EC_COMPLETE)
        return complete(true);
    if (EventCode == EC_USERABORT) {
        fail(TransferFailure::Stopped);
        return complete(false);
    }
    if (EventCode != 0) {
        fail(abortFailure(m_event->AbortResult()));
        return complete(false);
    }
    if (size != m_lastSize) {
        m_lastSize = size;
        m_sinceGrowth.restart();
    } else if (m_sinceGrowth.elapsed() >= mediaRunStallWindow().count()) {
        fail(writeProblem());
        complete(false);
    }
}

// The stream has ended: closes the output, checks it and moves it to its final name.
void MediaJob::complete(bool completed)
{
    const DebugLogPrefix prefix(m_prefix);
    m_poll.stop();
    m_tick.stop();
    m_streaming = false;
    m_lastProgress = {};
    if (const auto notified = mediaQuery<IMediaEventEx>(m_event))
        notified->SetNotify(nullptr);
    // Stop closes the output; a failure there means the file is not whole.
    if (Failed(m_control->Stop()) && completed) {
        completed = false;
        m_failure = abortFailure(m_event->AbortResult());
    }
    if (!completed) {
        DebugLog(QStringLiteral("This file could not be converted"));
        return end(false, false);
    }
    const std::uint64_t size = FileSizeOf(m_output.path());
    DebugLog(QStringLiteral("Completed, File Size is: ") + QString::number(size / 1024) + QStringLiteral(" KiB."));
    if (size == 0) {
        DebugLog(QStringLiteral("This file could not be converted"));
        fail(writeProblem());
        return end(false, false);
    }
    if (m_sourceWatch.changed()) {
        DebugLog(DisplayPath(m_source) + QStringLiteral(" changed while it was converted"));
        fail(TransferFailure::SourceChangedWhileConverted);
        return end(false, false);
    }
    if (m_output.folderMoved()) {
        // Renamed by path, the file would land wherever the player's path leads now.
        DebugLog(QStringLiteral("The player's folder was moved while the file was written"));
        fail(TransferFailure::FolderMoved);
        return end(false, false);
    }
    // "OK" must mean the file survives an unplug: its data is flushed before it takes its
    // name, and the folder after.
    if (!SyncFile(NativePath(m_output.path()))) {
        const int err = errno;
        DebugLog(QStringLiteral("Cannot flush ") + DisplayPath(m_output.path()) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(err)));
        fail(err == EIO ? writeProblem() : WriteFailureIn(m_folder, err));
        return end(false, false);
    }
    DebugLog(QStringLiteral("Rename to new file name ") + DisplayPath(m_final));
    if (!MoveFileNoReplace(m_output.path(), m_final)) {
        const int err = errno;
        DebugLog(QStringLiteral("Cannot rename to ") + DisplayPath(m_final) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(err)));
        fail(RenameFailureInFolder(m_folder, err));
        return end(false, true);
    }
    m_output.handedOver();
    if (!SyncFolderOf(NativePath(m_final))) {
        const int err = errno;
        DebugLog(QStringLiteral("Cannot flush the folder of ") + DisplayPath(m_final) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(err)));
        fail(FailureInFolder(m_folder, WriteFailureIn(m_folder, err)));
        return end(false, true);
    }
    m_failure = TransferFailure::None;
    end(true, true);
}

// Clears the graph, removes what the job left and tells the outcome. normalEnd writes
// "Done.".
void MediaJob::end(bool ok, bool normalEnd)
{
    const DebugLogPrefix prefix(m_prefix);
    m_finished = true;
    std::erase(g_running, this);
    DebugLog(QStringLiteral("Clear DirectShow graph..."));
    try {
        if (m_graph)
            ClearGraph(*m_graph);
    } catch (...) {
        // The references below are dropped all the same.
    }
    publish();
    if (MediaControl == m_control)
        MediaControl.reset();
    if (Graph == m_graph)
        Graph.reset();
    m_control.reset();
    m_graph.reset();
    DebugLog(QStringLiteral("Release COM interface objects"));
    if (normalEnd) {
        DebugLog(QStringLiteral("Done."));
        m_figure.clear();
    }
    // The graph has let go of the output: what is left of it goes now.
    m_output.remove();
    TransferFailure failure = ok ? TransferFailure::None : m_failure;
    if (!ok && failure == TransferFailure::None)
        failure = TransferFailure::Other;
    m_busy.reset();
    if (Done done = std::move(m_done))
        done(ok, failure);  // may destroy the job: nothing follows
}

}  // namespace media
