#include "media/MediaRun.h"
#include "media/MediaJob.h"

#include "core/BusyScope.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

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
std::function<void()> g_progressListener;
bool g_progressQueries = true;
int g_qualityPosition = 10;
}  // namespace

void setEncodeQualityPosition(int position) { g_qualityPosition = position; }
int EncodeQualityPosition() { return g_qualityPosition; }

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
bool MediaRunProgressQueries() { return g_progressQueries; }

}  // namespace media

namespace {
TransferFailure g_lastFailure = TransferFailure::None;
}

TransferFailure LastMediaRunFailure() { return g_lastFailure; }

MediaRunProgress CurrentMediaRunProgress()
{
    const auto& jobs = media::RunningMediaJobs();
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
        if (const MediaRunProgress p = (*it)->progress(); p.running)
            return p;
    return {};
}

std::optional<int> ProgressPercent(const MediaRunProgress& progress)
{
    if (!progress.duration || !progress.position || *progress.duration <= 0)
        return std::nullopt;
    return std::clamp(int(*progress.position / *progress.duration * 100.0), 0, 100);
}

QString ProgressFigure(const MediaRunProgress& progress)
{
    QString text = QString::number(progress.bytes / 1024) + QStringLiteral("K");
    if (const std::optional<int> percent = ProgressPercent(progress))
        text += QStringLiteral(" %1%").arg(*percent);
    return text;
}

void StopMediaRun()
{
    const std::vector<media::MediaJob*> jobs = media::RunningMediaJobs();  // a copy: stopping ends them
    for (media::MediaJob* job : jobs)
        job->stop();
}

void setMediaRunProgressListener(std::function<void()> listener) { media::g_progressListener = std::move(listener); }

void NotifyMediaRunProgress()
{
    if (media::g_progressListener)
        media::g_progressListener();
}

bool RunMediaGraph(const QString& sourceArg, const QString& finalArg, const QString& temporaryArg)
{
    // The arguments may live in a list that a handler changes while this run pumps events:
    // only these copies are used from here on.
    const QString source = sourceArg;
    const QString final = finalArg;
    const QString temporary = temporaryArg;
    // One run at a time through here: a second one started from inside the event pumping
    // of a running one is refused.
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
    const BusyScope busy;
    bool ok = false;
    bool finished = false;
    TransferFailure failure = TransferFailure::Other;
    {
        QEventLoop loop;
        media::MediaJob job(source, final, temporary);
        job.setProgressListener(NotifyMediaRunProgress);
        job.start([&](bool succeeded, TransferFailure why) {
            ok = succeeded;
            failure = why;
            finished = true;
            loop.quit();
        });
        if (!finished)
            loop.exec();
    }
    running = false;
    g_lastFailure = failure;
    return ok;
}
