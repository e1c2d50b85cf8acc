#include "media/MediaRun.h"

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
#include <QScrollBar>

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

const QString PlayMode = QStringLiteral("Play");

int encodeQuality()
{
    // The scroll bar's raw position, -10..100; 10 (quality 1.0) when there is no window.
    return VornicForm && VornicForm->ScrollBar1 ? VornicForm->ScrollBar1->value() : 10;
}

void removePartialOutput(const QString& temporary)
{
    ::unlink(QFile::encodeName(temporary).constData());
}

// Cuts the renderer off the rendered graph and puts the Vorbis encoder and the Ogg
// multiplexer writing to temporary in its place. False when the chain cannot be built.
bool buildEncoderChain(const QString& temporary)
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
        FileSink->SetFileName(temporary);
        DebugLog(QStringLiteral("Converting to temporary file name ") + temporary);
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
bool waitForTranscode(const QString& source, const QString& temporary)
{
    if (!MediaEvent)
        return false;
    QElapsedTimer sinceGrowth;
    sinceGrowth.start();
    std::uint64_t lastSize = 0;
    for (;;) {
        long code = 0;
        GraphResult = MediaEvent->WaitForCompletion(1000, code);
        EventCode = code;
        const std::uint64_t size = FileSizeOf(temporary);
        const QString kib = QString::number(size / 1024);
        DebugLog(QStringLiteral("  WaitForCompletion: ") + QString::number(EventCode)
                 + QStringLiteral(", File Size is: ") + kib + QStringLiteral(" KiB."));
        StatusLine1 = UiText[15] + FileNamePart(source) + QStringLiteral("... ") + kib + QStringLiteral("K done...");
        ProgressText = kib + QStringLiteral("K");
        if (VornicForm)
            VornicForm->PaintNow();
        QCoreApplication::processEvents();
        if (EventCode != 0)
            return EventCode == EC_COMPLETE;
        if (size != lastSize) {
            lastSize = size;
            sinceGrowth.restart();
        } else if (sinceGrowth.elapsed() >= g_stallWindow.count()) {
            return false;
        }
    }
}

// The steps of a run up to its clean-up. normalEnd tells the clean-up to write "Done.".
bool runSteps(const QString& source, const QString& final, const QString& temporary, bool& normalEnd)
{
    const bool play = temporary == PlayMode;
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
        if (!play)
            DebugLog(QStringLiteral("This file could not be converted"));
        return false;
    }
    MediaControl = mediaQuery<IMediaControl>(Graph);
    MediaEvent = mediaQuery<IMediaEvent>(Graph);
    if (MediaControl)
        MediaControl->Stop();
    AddFilterByClsid(*Graph, CLSID_DSoundRender, QStringLiteral("Direct Sound Renderer"), SoundRenderer);

    DebugLog(QStringLiteral("Ask DirectShow to build graph for ") + source);
    try {
        GraphResult = Graph->RenderFile(source);
    } catch (...) {
        return false;
    }
    DebugLog(QStringLiteral("Graph HResult (0=OK): 0x") + HResultHex(GraphResult));
    if (Failed(GraphResult)) {
        ShowMessage(source + QStringLiteral(": There is no decoder installed for this kind of file in your system."));
        return false;
    }

    if (!play && !buildEncoderChain(temporary))
        return false;

    DebugLog(QStringLiteral("Run DirectShow graph..."));
    const HRESULT started = MediaControl ? MediaControl->Run() : E_NOINTERFACE;
    if (Failed(started)) {
        if (MediaControl)
            MediaControl->Stop();
        if (!play) {
            DebugLog(QStringLiteral("This file could not be converted"));
            removePartialOutput(temporary);
        }
        return false;
    }

    if (play) {
        ShowMessage(QStringLiteral("Playing file ") + source + QStringLiteral("...\nPress [OK] to stop."));
        MediaControl->Stop();
        // Nothing is written in play mode, so there is no file to measure.
        DebugLog(QStringLiteral("Completed, File Size is: 0 KiB."));
        normalEnd = true;
        return true;
    }

    const bool completed = waitForTranscode(source, temporary);
    MediaControl->Stop();
    if (!completed) {
        DebugLog(QStringLiteral("This file could not be converted"));
        removePartialOutput(temporary);
        return false;
    }
    const std::uint64_t size = FileSizeOf(temporary);
    DebugLog(QStringLiteral("Completed, File Size is: ") + QString::number(size / 1024) + QStringLiteral(" KiB."));
    if (size == 0) {
        DebugLog(QStringLiteral("This file could not be converted"));
        removePartialOutput(temporary);
        return false;
    }
    DebugLog(QStringLiteral("Rename to new file name ") + final);
    const bool moved = MoveFileNoReplace(temporary, final);
    normalEnd = true;
    return moved;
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

}  // namespace media

namespace {
TransferFailure g_lastFailure = TransferFailure::None;
}

TransferFailure LastMediaRunFailure() { return g_lastFailure; }

bool RunMediaGraph(const QString& source, const QString& final, const QString& temporary)
{
    // The run's state is program-wide, so a second run started from inside the event
    // pumping of a running one would pull the graph out from under it.
    static bool running = false;
    if (running)
        return false;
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
    try {
        ok = media::runSteps(source, final, temporary, normalEnd);
    } catch (...) {
        ok = false;
        normalEnd = false;
    }
    media::cleanUp(normalEnd);
    running = false;
    g_lastFailure = ok ? TransferFailure::None : TransferFailure::Other;
    return ok;
}
