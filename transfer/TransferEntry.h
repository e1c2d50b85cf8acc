#pragma once
// One entry of a transfer pass as the run keeps it: where it goes (its plan, decided in
// queue order before it starts), what it is doing and how it ended. The run's own files
// share it; nothing else includes it.
#include "media/MediaJob.h"
#include "media/SongInfo.h"
#include "platform/TransferFailure.h"
#include "transfer/CopyJob.h"
#include "transfer/TransferRun.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

enum class EntryState { Waiting, Running, Done };

// Where an entry goes, decided in queue order before it starts: a new name, an update of
// the same song's file, nothing (already there), or nowhere (it does not fit).
// Refused: not a regular file (a pipe, a device), so nothing may open it.
enum class Plan { Undecided, NoPlayer, Write, Replace, Skip, Full, Refused };

struct TransferRun::Entry {
    EntryState state = EntryState::Waiting;
    TransferFailure failure = TransferFailure::None;
    Plan plan = Plan::Undecided;
    char planLetter = 'Z';                  // the player the plan is for
    QString target;                         // the file it writes, or the one that holds its song
    std::uint64_t predicted = 0;            // what it may write, in bytes (0: not known)
    std::optional<media::SongInfo> song;    // of its source (a transcode or an Ogg copy)
    // A skip or a replacement: how the file at 'target' was found to be its song (Known
    // also for the same bytes).
    media::SongMatch match = media::SongMatch::Different;
    bool skipped = false;                   // already on the player: no failure
    bool started = true;                    // false: the player was gone before it could start
    char letter = 'Z';                      // the player it writes to
    bool driveLost = false;                 // ended because that drive went away
    bool awaitingFlush = false;             // copied and renamed; its folder is not yet flushed
    std::unique_ptr<media::MediaJob> job;   // a transcode under way
    std::unique_ptr<CopyJob> copy;          // a copy under way

    bool stopped() const { return failure == TransferFailure::Stopped; }
    bool failed() const { return (failure != TransferFailure::None && !skipped) || !started; }
    bool reserves() const { return (plan == Plan::Write || plan == Plan::Replace) && state != EntryState::Done; }
    QString reason() const
    {
        return TransferFailureText(started ? failure : TransferFailure::PlayerRemoved);
    }
};
