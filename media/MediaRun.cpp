#include "media/MediaRun.h"
#include "platform/NativePath.h"

#include "app/DebugLog.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "media/DSUtils.h"
#include "platform/FileOps.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

std::shared_ptr<IGraphBuilder> Graph;
std::shared_ptr<IMediaControl> MediaControl;
std::shared_ptr<IMediaEvent> MediaEvent;
std::shared_ptr<IBaseFilter> SoundRenderer;
std::shared_ptr<IPin> SourcePin;
std::shared_ptr<IBaseFilter> LastFilter;
std::shared_ptr<IBaseFilter> VorbisEncoder;
std::shared_ptr<IPin> EncoderInPin;
std::shared_ptr<IBaseFilter> OggMux;
std::shared_ptr<IEncodeSettings> EncodeSettings;
std::shared_ptr<IFileSinkFilter> FileSink;
long EventCode = 0;
HRESULT GraphResult = S_OK;

namespace {

std::chrono::milliseconds g_stallWindow{60000};
bool g_progressQueries = true;

const QString PlayMode = QStringLiteral("Play");

int encodeQuality()
{
    // The scroll bar's raw position, -10..100; 10 (quality 1.0) when there is no window.
    return VornicForm && VornicForm->ScrollBar1 ? VornicForm->ScrollBar1->value() : 10;
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The output file of one transcode: made under a name of its own beside the path the
// caller gave (for "<root>/new_song.ogg", "<root>/new_song-XXXXXX.ogg"), so that no file
// of the user's, no link and no leftover of an earlier run is ever written or blocks
// the run. Removed when the run ends without handing it over to its final name.
class TemporaryOutput {
public:
    TemporaryOutput() = default;
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput() { remove(); }

    // False with errno set when the file cannot be created.
    bool create(const QString& pattern)
    {
        const QString name = pattern.mid(pattern.lastIndexOf(QLatin1Char('/')) + 1);
        qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            dot = name.size();
        m_path = CreateUniqueFile(folderOf(pattern), name.left(dot) + QLatin1Char('-'), name.mid(dot));
        return !m_path.isEmpty();
    }
    const QString& path() const { return m_path; }
    // The file has been moved to its final name: nothing is left to remove.
    void handedOver() { m_path.clear(); }
    void remove()
    {
        if (!m_path.isEmpty()) {
            const int saved = errno;
            ::unlink(NativePath(m_path).constData());
            errno = saved;
        }
        m_path.clear();
    }

private:
    QString m_path;
};


// One run: the three paths are its own copies, so nothing a handler changes while the
// run pumps events can pull them away.
class Run {
public:
    Run(QString source, QString final, QString temporary)
        : m_source(std::move(source)), m_final(std::move(final)), m_temporary(std::move(temporary)),
          m_play(m_temporary == PlayMode), m_folder(folderOf(m_temporary))
    {
    }

    // The steps up to the clean-up. normalEnd tells the clean-up to write "Done.".
    bool steps(bool& normalEnd);
    TransferFailure failure() const { return m_failure; }
    MediaRunProgress progress() const;
    void requestStop();

private:
    bool fail(TransferFailure why)
    {
        m_failure = why;
        return false;
    }
    bool buildEncoderChain();
    bool waitForTranscode();
    void showProgress();
    TransferFailure writeProblem() const;
    TransferFailure abortFailure(HRESULT why) const;

    const QString m_source;
    const QString m_final;
    const QString m_temporary;
    const bool m_play;
    const QString m_folder;
    TemporaryOutput m_output;
    TransferFailure m_failure = TransferFailure::Other;
    bool m_stopRequested = false;
    bool m_streaming = false;  // a transcode's stream has been started
};

std::function<void()> g_progressListener;

MediaRunProgress Run::progress() const
{
    MediaRunProgress p;
    if (m_play || !m_streaming)
        return p;
    p.running = true;
    p.bytes = FileSizeOf(m_output.path());
    if (const auto position = g_progressQueries ? mediaQuery<IMediaPosition>(Graph) : nullptr) {
        double seconds = 0;
        if (position->get_Duration(seconds) == S_OK && seconds > 0)
            p.duration = seconds;
        if (position->get_CurrentPosition(seconds) == S_OK && seconds >= 0)
            p.position = seconds;
    }
    return p;
}

void Run::requestStop()
{
    m_stopRequested = true;
    if (m_streaming && MediaControl)
        MediaControl->Stop();
}

// The row's figure and the status line, with the share done where it is known.
void Run::showProgress()
{
    const QString figure = ProgressFigure(progress());
    StatusLine1 = UiText[15] + FileNamePart(m_source) + QStringLiteral("... ")
        + figure.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" done...");
    const qsizetype space = figure.indexOf(QLatin1Char(' '));
    if (space > 0)
        StatusLine1 += figure.mid(space);
    ProgressText = figure;
    if (g_progressListener)
        g_progressListener();
    if (VornicForm)
        VornicForm->PaintNow();
}

// Why writing the output failed when the error says nothing precise: an output that is no
// longer there went with the player (a detached mount); else what its folder shows.
TransferFailure Run::writeProblem() const
{
    struct stat st {};
    if (!m_output.path().isEmpty() && ::lstat(NativePath(m_output.path()).constData(), &st) != 0
        && errno == ENOENT)
        return TransferFailure::PlayerRemoved;
    return FailureInFolder(m_folder);
}

// The reason the graph gave for an abort.
TransferFailure Run::abortFailure(HRESULT why) const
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

// Cuts the renderer off the rendered graph and puts the Vorbis encoder and the Ogg
// multiplexer writing to a new temporary file in its place. False when the chain cannot
// be built.
bool Run::buildEncoderChain()
{
    DebugLog(QStringLiteral("Remove last filter from graph and replace with Ogg writer"));
    RemoveLastFilter(*Graph, SourcePin);
    GetLastFilter(*Graph, LastFilter);
    DebugLog(QStringLiteral("Now the last filter in graph is ") + GetFilterName(LastFilter));

    AddFilterByClsid(*Graph, CLSID_VorbisEncoder, QStringLiteral("Vorbis Encode Filter"), VorbisEncoder);
    if (!VorbisEncoder) {
        ShowMessage(UiText[1]);
        return false;
    }
    GetFirstPin(VorbisEncoder, PINDIR_INPUT, EncoderInPin);
    Graph->ConnectDirect(SourcePin, EncoderInPin);

    AddFilterByClsid(*Graph, CLSID_OggMux, QStringLiteral("Ogg Mux Filter"), OggMux);
    if (!OggMux) {
        ShowMessage(UiText[1]);
        return false;
    }

    EncodeSettings = mediaQuery<IEncodeSettings>(VorbisEncoder);
    if (EncodeSettings) {
        DebugLog(QStringLiteral("Set Encode Settings"));
        EncodeSettings->SetQuality(encodeQuality());
    }
    FileSink = mediaQuery<IFileSinkFilter>(OggMux);
    if (FileSink) {
        if (!m_output.create(m_temporary)) {
            const int err = errno;
            DebugLog(QStringLiteral("Cannot create a temporary file in ") + m_folder + QStringLiteral(": ")
                     + QString::fromLocal8Bit(std::strerror(err)));
            DebugLog(QStringLiteral("This file could not be converted"));
            return fail(FailureFromWriteError(err));
        }
        FileSink->SetFileName(m_output.path());
        DebugLog(QStringLiteral("Converting to temporary file name ") + m_output.path());
    } else {
        DebugLog(QStringLiteral("Cannot write output file"));
    }

    DebugLog(QStringLiteral("Connect ") + GetFilterName(VorbisEncoder) + QStringLiteral(" and ")
             + GetFilterName(OggMux));
    GraphResult = ConnectFilters(*Graph, VorbisEncoder, OggMux);
    DebugLog(QStringLiteral("Connection HResult (0=OK): 0x") + HResultHex(GraphResult));
    if (Failed(GraphResult)) {
        DebugLog(QStringLiteral("This file could not be converted"));
        return false;
    }
    return true;
}

// Waits for the stream while it shows progress and keeps the window running. True when it
// completed; false when it aborted or stalled (no growth and no completion for the window).
bool Run::waitForTranscode()
{
    if (!MediaEvent)
        return false;
    QElapsedTimer sinceGrowth;
    sinceGrowth.start();
    std::uint64_t lastSize = 0;
    // Between the one-second waits the figures are brought up to date four times a second.
    QTimer tick;
    tick.setInterval(250);
    QObject::connect(&tick, &QTimer::timeout, [this] { showProgress(); });
    if (g_progressQueries)
        tick.start();
    for (;;) {
        long code = 0;
        GraphResult = MediaEvent->WaitForCompletion(1000, code);
        EventCode = code;
        const std::uint64_t size = FileSizeOf(m_output.path());
        const QString kib = QString::number(size / 1024);
        DebugLog(QStringLiteral("  WaitForCompletion: ") + QString::number(EventCode)
                 + QStringLiteral(", File Size is: ") + kib + QStringLiteral(" KiB."));
        showProgress();
        QCoreApplication::processEvents();
        if (EventCode == EC_COMPLETE)
            return true;
        if (EventCode == EC_USERABORT)
            return fail(TransferFailure::Stopped);
        if (EventCode != 0)
            return fail(abortFailure(MediaEvent->AbortResult()));
        if (size != lastSize) {
            lastSize = size;
            sinceGrowth.restart();
        } else if (sinceGrowth.elapsed() >= g_stallWindow.count()) {
            return fail(writeProblem());
        }
    }
}

bool Run::steps(bool& normalEnd)
{
    ProgressText.clear();
    DebugLog(QStringLiteral("Open COM interface for DirectShow"));
    {
        std::shared_ptr<IGraphBuilder> created;
        GraphResult = MediaRuntime().CreateGraph(created);
        Graph = Failed(GraphResult) ? nullptr : std::move(created);
    }
    DebugLog(QStringLiteral("Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x")
             + HResultHex(GraphResult));
    if (!Graph) {
        if (!m_play)
            DebugLog(QStringLiteral("This file could not be converted"));
        return false;
    }
    MediaControl = mediaQuery<IMediaControl>(Graph);
    MediaEvent = mediaQuery<IMediaEvent>(Graph);
    if (MediaControl)
        MediaControl->Stop();
    AddFilterByClsid(*Graph, CLSID_DSoundRender, QStringLiteral("Direct Sound Renderer"), SoundRenderer);

    DebugLog(QStringLiteral("Ask DirectShow to build graph for ") + m_source);
    try {
        GraphResult = Graph->RenderFile(m_source);
    } catch (...) {
        return false;
    }
    DebugLog(QStringLiteral("Graph HResult (0=OK): 0x") + HResultHex(GraphResult));
    if (m_stopRequested) {
        // Stopped while the file was being checked, whatever the check found: the stream
        // never starts, no file is made and no box is shown.
        DebugLog(QStringLiteral("This file could not be converted"));
        return fail(TransferFailure::Stopped);
    }
    if (Failed(GraphResult)) {
        const bool unreadable = GraphResult == VFW_E_NOT_FOUND || GraphResult == STG_E_READFAULT
            || GraphResult == STG_E_ACCESSDENIED;
        m_failure = unreadable ? TransferFailure::CouldNotRead : TransferFailure::NotAudio;
        ShowMessage(m_source + QStringLiteral(": There is no decoder installed for this kind of file in your system."));
        return false;
    }

    if (!m_play && !buildEncoderChain())
        return false;

    DebugLog(QStringLiteral("Run DirectShow graph..."));
    const HRESULT started = MediaControl ? MediaControl->Run() : E_NOINTERFACE;
    if (Failed(started)) {
        const HRESULT why = MediaEvent ? MediaEvent->AbortResult() : started;
        if (MediaControl)
            MediaControl->Stop();
        if (!m_play) {
            DebugLog(QStringLiteral("This file could not be converted"));
            m_failure = abortFailure(why);
        }
        return false;
    }

    if (m_play) {
        ShowMessage(QStringLiteral("Playing file ") + m_source + QStringLiteral("...\nPress [OK] to stop."));
        MediaControl->Stop();
        // Nothing is written in play mode, so there is no file to measure.
        DebugLog(QStringLiteral("Completed, File Size is: 0 KiB."));
        normalEnd = true;
        return true;
    }

    m_streaming = true;
    bool completed = waitForTranscode();
    m_streaming = false;
    // Stop closes the output; a failure there means the file is not whole.
    if (Failed(MediaControl->Stop()) && completed) {
        completed = false;
        m_failure = abortFailure(MediaEvent->AbortResult());
    }
    if (!completed) {
        DebugLog(QStringLiteral("This file could not be converted"));
        return false;
    }
    const std::uint64_t size = FileSizeOf(m_output.path());
    DebugLog(QStringLiteral("Completed, File Size is: ") + QString::number(size / 1024) + QStringLiteral(" KiB."));
    if (size == 0) {
        DebugLog(QStringLiteral("This file could not be converted"));
        return fail(writeProblem());
    }
    DebugLog(QStringLiteral("Rename to new file name ") + m_final);
    normalEnd = true;
    if (!MoveFileNoReplace(m_output.path(), m_final)) {
        const int err = errno;
        DebugLog(QStringLiteral("Cannot rename to ") + m_final + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(err)));
        return fail(RenameFailureInFolder(m_folder, err));
    }
    m_output.handedOver();
    m_failure = TransferFailure::None;
    return true;
}

void cleanUp(bool normalEnd)
{
    DebugLog(QStringLiteral("Clear DirectShow graph..."));
    try {
        if (Graph)
            ClearGraph(*Graph);
    } catch (...) {
        // The references below are dropped all the same.
    }
    MediaControl.reset();
    Graph.reset();
    DebugLog(QStringLiteral("Release COM interface objects"));
    if (normalEnd) {
        DebugLog(QStringLiteral("Done."));
        ProgressText.clear();
    }
}

}  // namespace

void ReleaseMediaRunState()
{
    Graph.reset();
    MediaControl.reset();
    MediaEvent.reset();
    SoundRenderer.reset();
    SourcePin.reset();
    LastFilter.reset();
    VorbisEncoder.reset();
    EncoderInPin.reset();
    OggMux.reset();
    EncodeSettings.reset();
    FileSink.reset();
    EventCode = 0;
    GraphResult = S_OK;
}

void setMediaRunStallWindow(std::chrono::milliseconds window) { g_stallWindow = window; }
std::chrono::milliseconds mediaRunStallWindow() { return g_stallWindow; }
void setMediaRunProgressQueries(bool on) { g_progressQueries = on; }

}  // namespace media

namespace {
TransferFailure g_lastFailure = TransferFailure::None;
media::Run* g_currentRun = nullptr;
}

TransferFailure LastMediaRunFailure() { return g_lastFailure; }

MediaRunProgress CurrentMediaRunProgress() { return g_currentRun ? g_currentRun->progress() : MediaRunProgress{}; }

QString ProgressFigure(const MediaRunProgress& progress)
{
    QString text = QString::number(progress.bytes / 1024) + QStringLiteral("K");
    if (progress.duration && progress.position && *progress.duration > 0) {
        const int percent = std::clamp(int(*progress.position / *progress.duration * 100.0), 0, 100);
        text += QStringLiteral(" %1%").arg(percent);
    }
    return text;
}

void StopMediaRun()
{
    if (g_currentRun)
        g_currentRun->requestStop();
}

void setMediaRunProgressListener(std::function<void()> listener) { media::g_progressListener = std::move(listener); }

bool RunMediaGraph(const QString& sourceArg, const QString& finalArg, const QString& temporaryArg)
{
    // The arguments may live in a list that a handler changes while this run pumps events:
    // only these copies are used from here on.
    const QString source = sourceArg;
    const QString final = finalArg;
    const QString temporary = temporaryArg;
    // The run's state is program-wide, so a second run started from inside the event
    // pumping of a running one would pull the graph out from under it.
    static bool running = false;
    if (running) {
        g_lastFailure = TransferFailure::Other;
        return false;
    }
    running = true;
    // What the last run keeps is let go when the application ends, while the media
    // runtime still exists.
    static const bool releaseAtExit = [] {
        qAddPostRoutine(media::ReleaseMediaRunState);
        return true;
    }();
    (void)releaseAtExit;
    TVornicForm::BusyScope busy(VornicForm);
    bool normalEnd = false;
    bool ok = false;
    TransferFailure failure = TransferFailure::Other;
    {
        media::Run run(source, final, temporary);
        struct Current {
            explicit Current(media::Run* run) { g_currentRun = run; }
            ~Current() { g_currentRun = nullptr; }
        } current(&run);
        try {
            ok = run.steps(normalEnd);
        } catch (...) {
            ok = false;
            normalEnd = false;
        }
        failure = ok ? TransferFailure::None : run.failure();
        if (!ok && failure == TransferFailure::None)
            failure = TransferFailure::Other;
        // The graph lets go of the output first; then the run removes what it left.
        media::cleanUp(normalEnd);
    }
    running = false;
    g_lastFailure = failure;
    return ok;
}
