#pragma once
// The transfer queue: dropped files go to the player, ".ogg" and ".lrc" copied as they
// are (one at a time, in queue order), everything else transcoded to Ogg Vorbis (up to
// TransferJobLimit() at once), with progress rows in the file list while the run lasts.
#include "platform/TransferFailure.h"

#include <QString>
#include <QStringList>
#include <functional>

// Takes dropped paths: queued while a player is attached, then worked through unless a
// run is already going (the running pass takes them in turn).
void WMDropFiles(const QStringList& paths);
// Works through TransferQueue until no entry is left, then lists the player again.
void ProcessTransferQueue();
// How many transcodes a run may have going at once: TUNEWELL_JOBS (1 to 8) when set,
// else the cores this process may use, at most 8. Read at the start of each run. With
// one, entries go strictly one after the other; with more, copies still go one at a
// time, in queue order, beside the transcodes, and each entry's log lines start "[k] ".
int TransferJobLimit();
// Ends the running pass: the entry under way ends as a user abort (nothing of it stays on
// the player), the entries not started are not started, and their rows read "Stopped".
// Nothing when no transfer runs.
void StopTransfer();
// Rewrites the rows of FileList from the queue; nothing while no run is going. A finished
// row reads "OK" only when its file is on the player, otherwise "Failed" and the reason.
void ShowQueueProgress();
// Why entry 'index' of the running (or last) pass did not reach the player; None if it did.
TransferFailure QueueEntryFailure(int index);

// Held by a handler that pumps events while it uses the media run (a playback): drops and
// hand-overs meanwhile wait in the queue and start once the last hold is let go.
class TransferHold {
public:
    TransferHold();
    ~TransferHold();
    TransferHold(const TransferHold&) = delete;
    TransferHold& operator=(const TransferHold&) = delete;
};

// The final path a transcode of 'source' gets at the player root 'root' (ending in "/"):
// the source's file name cut at the first ".mp3", ".MP3", ".wma", ".aac" or ".wav",
// then ".ogg".
QString TranscodeName(const QString& root, const QString& source);
// True for a source that is copied unchanged: its extension, in any case, is ".ogg" or ".lrc".
bool IsCopiedUnchanged(const QString& source);

// What transcodes and plays a file: RunMediaGraph, unless a test puts in its own.
using MediaRunner = std::function<bool(const QString& source, const QString& final, const QString& temporary)>;
void setMediaRunner(MediaRunner runner);
MediaRunner& CurrentMediaRunner();
// True while a test's own media runner is in: the queue then calls it for each transcode
// and it runs to its end there, instead of a media job running beside the event loop.
bool UsesOwnMediaRunner();
