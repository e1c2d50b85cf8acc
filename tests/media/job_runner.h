#pragma once
// Runs a media job to its end for a test: the test waits in the event loop, the job never
// does. Also checks that 'done' never comes from inside start().
#include "media/MediaJob.h"
#include "media/PlayJob.h"
#include "media/gst/GstRuntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <optional>

namespace testjobs {

struct JobEnd {
    bool ended = false;
    bool ok = false;
    TransferFailure failure = TransferFailure::Other;
    bool doneInsideStart = false;
};

// Starts the job and runs the event loop until its 'done' (or the time is up).
inline JobEnd RunJob(media::MediaJob& job, int timeoutMs = 300000)
{
    auto end = std::make_shared<JobEnd>();
    auto starting = std::make_shared<bool>(true);
    job.start([end, starting](bool ok, TransferFailure failure) {
        end->ended = true;
        end->ok = ok;
        end->failure = failure;
        end->doneInsideStart = *starting;
    });
    *starting = false;
    QElapsedTimer waited;
    waited.start();
    while (!end->ended && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return *end;
}

// Runs events until 'condition' holds or the time is up; whether it held.
template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

}  // namespace testjobs

namespace testjobs {

// A job over GStreamer from source to final, run to its end.
inline JobEnd RunMediaJob(const QString& source, const QString& final, const QString& temporary,
                          const media::MediaJobOptions& options = {})
{
    DebugLog log;
    media::gst::GstRuntime runtime(log);
    media::MediaJob job(source, final, temporary, QString(), log, runtime, options);
    return RunJob(job);
}

}  // namespace testjobs

namespace testjobs {

// What a playback reported: whether (and how audibly) it played, why it was refused, and
// its end.
struct PlayEnd {
    bool ended = false;
    std::optional<bool> audible;             // from 'playing'
    std::optional<TransferFailure> refused;  // from 'refused'
    TransferFailure failure = TransferFailure::Other;
    bool endedInsideStart = false;
};

// Starts the playback and stops it as soon as it plays (as a user closing its box at
// once would), then runs the event loop until it has ended.
inline PlayEnd RunPlay(media::PlayJob& job, int timeoutMs = 30000)
{
    PlayEnd end;
    bool starting = true;
    QObject::connect(&job, &media::PlayJob::playing, &job, [&](bool audible) {
        end.audible = audible;
        job.stop();
    });
    QObject::connect(&job, &media::PlayJob::refused, &job, [&](TransferFailure why) { end.refused = why; });
    QObject::connect(&job, &media::PlayJob::ended, &job, [&](TransferFailure why) {
        end.ended = true;
        end.failure = why;
        end.endedInsideStart = starting;
    });
    job.start();
    starting = false;
    WaitUntil([&] { return end.ended; }, timeoutMs);
    return end;
}

}  // namespace testjobs
