#pragma once
// Where a transfer run gets the work it schedules: a media job for each transcode, a copy
// job for each file that goes over as it is. The program's factory builds media jobs over
// GStreamer; tests hand the run the same factory over a scripted media runtime.
#include "media/GraphContract.h"
#include "media/MediaRun.h"
#include "transfer/CopyJob.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace media {
class MediaJob;
}  // namespace media

class DebugLog;

class TransferJobFactory {
public:
    virtual ~TransferJobFactory() = default;
    // What the media jobs made from now on run with (the window's quality slider sets the
    // quality here).
    const media::MediaJobOptions& mediaOptions() const { return m_mediaOptions; }
    void setMediaOptions(const media::MediaJobOptions& options) { m_mediaOptions = options; }
    void setQualityPosition(int position) { m_mediaOptions.qualityPosition = position; }
    // The run's identity records, which its media jobs look their sources up in.
    void setSourceRecords(std::shared_ptr<media::SourceRecords> records)
    {
        m_mediaOptions.sourceRecords = std::move(records);
    }

    // What the media jobs make their graphs with (a play too), living as long as the factory.
    virtual media::IMediaRuntime& mediaRuntime() = 0;
    virtual std::unique_ptr<media::MediaJob> transcode(const QString& source, const QString& final,
                                                       const QString& temporary, const QString& logPrefix) = 0;
    // 'replace': whether the copy may replace a file of its name (an update the run decided).
    virtual std::unique_ptr<CopyJob> copy(const QByteArray& from, const QByteArray& to, bool replace) = 0;

    // The one thread the copies run on, one after the other, made when first asked for;
    // the run flushes and names its groups of copies there too.
    std::shared_ptr<SerialWorker> copyWorker();

private:
    media::MediaJobOptions m_mediaOptions;
    std::shared_ptr<SerialWorker> m_copies;
};

// Media jobs whose graphs come from a runtime, and copies on the copy worker. Made without
// one, it owns the program's GStreamer runtime; tests give it theirs, which outlives it.
// The jobs (and the runtime it owns) write their lines to 'log', which outlives it.
class MediaJobFactory : public TransferJobFactory {
public:
    explicit MediaJobFactory(DebugLog& log);
    MediaJobFactory(DebugLog& log, media::IMediaRuntime& runtime) : m_log(log), m_runtime(runtime) {}
    ~MediaJobFactory() override;
    media::IMediaRuntime& mediaRuntime() override { return m_runtime; }
    std::unique_ptr<media::MediaJob> transcode(const QString& source, const QString& final,
                                               const QString& temporary, const QString& logPrefix) override;
    std::unique_ptr<CopyJob> copy(const QByteArray& from, const QByteArray& to, bool replace) override;

private:
    DebugLog& m_log;
    std::unique_ptr<media::IMediaRuntime> m_own;  // the GStreamer runtime, when none was given
    media::IMediaRuntime& m_runtime;
};
