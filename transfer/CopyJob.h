#pragma once
// One copy to the player on a copy worker's thread, so the window's event loop keeps
// running: further drops join the queue and the row shows how much is copied. 'done' is
// called from the event loop once it has ended. Cancelling ends it early; it then leaves
// nothing.
#include "platform/FileOps.h"
#include "platform/TransferFailure.h"
#include "core/SerialWorker.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>

class CopyJob {
public:
    using Done = std::function<void(TransferFailure failure)>;

    // With 'replace' false the copy never replaces a file at 'to' (see CopyToPlayer). It
    // runs on 'worker' after the copies handed to it before.
    CopyJob(QByteArray from, QByteArray to, bool replace, std::shared_ptr<SerialWorker> worker);
    // Cancels a copy still running and waits for it; one still waiting never runs; 'done'
    // is not called then.
    ~CopyJob();
    CopyJob(const CopyJob&) = delete;
    CopyJob& operator=(const CopyJob&) = delete;

    // Stops once the temporary file is written: the caller flushes, names and flushes the
    // folder of a group of copies at once (staged()). Call before start().
    void stageOnly() { m_stageOnly = true; }
    // Writes through the player's root held open, 'to' being a name in it; without one the
    // folder of 'to' is opened when the copy starts. Call before start().
    void setPlayerRoot(std::shared_ptr<const PlayerRoot> root) { m_root = std::move(root); }
    bool stagesOnly() const { return m_stageOnly; }
    StagedCopy& staged() { return m_staged; }
    void start(Done done);
    void cancel() { m_progress.cancel = true; }
    std::uint64_t bytesCopied() const { return m_progress.bytesCopied.load(); }

private:
    const QByteArray m_from;
    const QByteArray m_to;
    const bool m_replace;
    bool m_stageOnly = false;
    std::shared_ptr<const PlayerRoot> m_root;
    StagedCopy m_staged;
    CopyProgress m_progress;
    TransferFailure m_failure = TransferFailure::Other;
    WorkerCall m_call;  // last: gone first, so the copy is over before what it uses goes
};
