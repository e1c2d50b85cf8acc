#include "transfer/CopyJob.h"

CopyJob::CopyJob(QByteArray from, QByteArray to, bool replace, std::shared_ptr<SerialWorker> worker)
    : m_from(std::move(from)), m_to(std::move(to)), m_replace(replace), m_call(std::move(worker))
{
}

// A copy under way stops early; the call then waits for it.
CopyJob::~CopyJob() { m_progress.cancel = true; }

void CopyJob::start(Done done)
{
    m_call.start([this] {
        StagedCopy* staged = m_stageOnly ? &m_staged : nullptr;
        m_failure = m_root ? CopyToPlayer(m_root, m_from, m_root->nameOf(m_to), &m_progress, m_replace, staged)
                           : CopyToPlayer(m_from, m_to, &m_progress, m_replace, staged);
    },
                 [this, done = std::move(done)] {
                     if (done)
                         done(m_failure);  // may destroy the job: nothing follows
                 });
}
