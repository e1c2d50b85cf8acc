#pragma once
// One entry of a transfer pass as the run keeps it: where it goes (its plan, decided in
// queue order before it starts), what it is doing and how it ended. The run's own files
// share it; nothing else includes it.
#include "media/MediaJob.h"
#include "media/SongInfo.h"
#include "platform/TransferFailure.h"
#include "transfer/CopyJob.h"
#include "transfer/EntryLanding.h"
#include "transfer/TransferRun.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

enum class EntryState { Waiting, Running, Done };

struct TransferRun::Entry : Landing {
    EntryState state = EntryState::Waiting;
    TransferFailure failure = TransferFailure::None;
    bool skipped = false;                   // already on the player: no failure
    bool started = true;                    // false: the player was gone before it could start
    char letter = 'Z';                      // the player it writes to
    bool driveLost = false;                 // ended because that drive went away
    bool awaitingFlush = false;             // copied; waits for its group's flush and name
    bool inCopyLine = false;                // handed to the copy worker, not yet ended
    bool startTold = false;                 // its start is logged and shown
    std::uint64_t bytesShown = 0;           // a transcode's output as its last progress told it
    std::optional<bool> asItIs;             // copied as it is (known once asked)
    bool writerFree = false;                // nothing else wrote its source when last checked
    QElapsedTimer writerChecked;            // when that was
    QElapsedTimer waitingForWriter;         // since it first found its source still written
    std::unique_ptr<media::MediaJob> job;   // a transcode under way
    std::unique_ptr<CopyJob> copy;          // a copy under way
    std::shared_ptr<const PlayerRoot> root; // the player's root it writes through, while it runs

    bool stopped() const { return failure == TransferFailure::Stopped; }
    bool failed() const { return (failure != TransferFailure::None && !skipped) || !started; }
    bool reserves() const { return (plan == Plan::Write || plan == Plan::Replace) && state != EntryState::Done; }
    TransferFailure shownFailure() const { return started ? failure : TransferFailure::PlayerRemoved; }
    // Why it did not reach the player: in the language shown, and in English for the log.
    QString reason() const { return TransferFailureText(shownFailure()); }
    QString logReason() const { return QString::fromUtf8(TransferFailureSource(shownFailure())); }
};
