#include "transfer/CopyJob.h"

CopyJob::CopyJob(QByteArray from, QByteArray to, bool replace)
    : m_from(std::move(from)), m_to(std::move(to)), m_replace(replace), m_context(std::make_unique<QObject>())
{
}

CopyJob::~CopyJob()
{
    // The end's queued call dies with the context; the worker finishes before what it
    // uses goes away.
    m_context.reset();
    if (m_worker && m_worker->isRunning()) {
        m_progress.cancel = true;
        m_worker->wait();
    }
}

void CopyJob::start(Done done)
{
    m_worker.reset(QThread::create([this] { m_failure = CopyToPlayer(m_from, m_to, &m_progress, m_replace, m_stageOnly ? &m_staged : nullptr); }));
    QObject::connect(m_worker.get(), &QThread::finished, m_context.get(),
                     [this, done = std::move(done)] {
                         m_worker->wait();
                         if (done)
                             done(m_failure);  // may destroy the job: nothing follows
                     },
                     Qt::QueuedConnection);
    m_worker->start();
}
