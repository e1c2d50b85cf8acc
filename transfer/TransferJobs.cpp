/*
 * Builds the jobs a transfer run asks for, giving transcodes one shared media runtime and copies
 * one shared worker.
 */
#include "transfer/TransferJobs.h"

#include "media/MediaJob.h"
#include "media/gst/GstRuntime.h"

// m_runtime binds to *m_own, so m_own must stay declared before it.
MediaJobFactory::MediaJobFactory(DebugLog& log)
    : m_log(log), m_own(std::make_unique<media::gst::GstRuntime>(log)), m_runtime(*m_own)
{
}

MediaJobFactory::~MediaJobFactory() = default;

std::unique_ptr<media::MediaJob> MediaJobFactory::transcode(const QString& source, const QString& final,
                                                            const QString& temporary, const QString& logPrefix)
{
    return std::make_unique<media::MediaJob>(source, final, temporary, logPrefix, m_log, m_runtime, mediaOptions());
}

std::unique_ptr<CopyJob> MediaJobFactory::copy(const QByteArray& from, const QByteArray& to, bool replace)
{
    return std::make_unique<CopyJob>(from, to, replace, copyWorker());
}

std::shared_ptr<SerialWorker> TransferJobFactory::copyWorker()
{
    // No lock guards this check, so calls must not overlap across threads; the factory's own
    // reference keeps the worker alive between copies.
    if (!m_copies)
        m_copies = std::make_shared<SerialWorker>();
    return m_copies;
}
