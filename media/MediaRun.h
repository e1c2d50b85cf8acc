#pragma once
#include "media/GraphContract.h"
#include "platform/TransferFailure.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Transcodes source and renames the result to final; temporary == "Play" plays the
// source instead until the user presses OK. A transcode writes a file of its own made
// exclusively beside temporary ("<root>/new_song.ogg" gives "<root>/.new_song-XXXXXX.part"),
// so no file or link already there is touched. True only for a transcode that completed,
// produced a non-empty file and was moved to final without replacing anything, or for a
// play that ran. A run that fails leaves final untouched and removes its own file. The
// arguments are copied first: the run pumps events, and they may belong to a list that
// changes meanwhile.
bool RunMediaGraph(const QString& source, const QString& final, const QString& temporary);

// Why the last RunMediaGraph failed; None after a run that succeeded: NotAudio (no
// decoder takes the source), CouldNotRead (the source is missing or unreadable),
// PlayerFull, PlayerReadOnly, PlayerRemoved (writing to the player failed so),
// AlreadyOnPlayer (final exists), NameNotAllowed (the player refuses final's name),
// Stopped (the stream was stopped), Other.
TransferFailure LastMediaRunFailure();

// Where the running transcode stands. running is false between runs and during a play.
struct MediaRunProgress {
    bool running = false;
    std::uint64_t bytes = 0;          // written to its output so far
    std::optional<double> position;   // seconds of the source encoded, where the graph tells
    std::optional<double> duration;   // the source's seconds, where known
};
MediaRunProgress CurrentMediaRunProgress();
// "2830K 45%": the kilobytes written, then the share of the source encoded; the kilobytes
// alone while the duration is unknown.
QString ProgressFigure(const MediaRunProgress& progress);
// The share of the source encoded, 0 to 100, while the duration is known.
std::optional<int> ProgressPercent(const MediaRunProgress& progress);
// Ends the running transcode as a user abort, also while it is still being prepared (the
// decode check pumps events); it then never starts. Nothing while no transcode runs.
void StopMediaRun();
// Called after each progress update of a transcode that RunMediaGraph runs (several times
// a second). Jobs that a transfer runs report to their own listener instead.
void setMediaRunProgressListener(std::function<void()> listener);
// Calls that listener.
void NotifyMediaRunProgress();

namespace media {

// The graph of the current or last run. Each run overwrites them; the clean-up of a run
// releases only Graph and MediaControl, the rest live until the next run or
// ReleaseMediaRunState().
extern std::shared_ptr<IGraphBuilder> Graph;
extern std::shared_ptr<IMediaControl> MediaControl;
extern std::shared_ptr<IMediaEvent> MediaEvent;
extern std::shared_ptr<IBaseFilter> SoundRenderer;
extern std::shared_ptr<IPin> SourcePin;
extern std::shared_ptr<IBaseFilter> LastFilter;
extern std::shared_ptr<IBaseFilter> VorbisEncoder;
extern std::shared_ptr<IPin> EncoderInPin;
extern std::shared_ptr<IBaseFilter> OggMux;
extern std::shared_ptr<IEncodeSettings> EncodeSettings;
extern std::shared_ptr<IFileSinkFilter> FileSink;
extern long EventCode;
extern HRESULT GraphResult;

// Releases every reference the last run kept (at program end, before the media runtime
// goes away).
void ReleaseMediaRunState();

// How long a transcode may go without the output growing and without a completion before
// it is given up as failed. 60 s unless changed (tests shorten it).
void setMediaRunStallWindow(std::chrono::milliseconds window);
std::chrono::milliseconds mediaRunStallWindow();

// The encoder quality for transcodes that start from now on, as the quality slider's
// position: -10..100, ten times the quality shown. 10 (quality 1.0) until set.
void setEncodeQualityPosition(int position);
int EncodeQualityPosition();

// For measurements only (the transcode benchmark weighs what progress costs): false turns
// off a transcode's 250 ms progress tick and its position and duration queries, so that
// only the kilobytes after each one-second wait are shown. On unless changed.
void setMediaRunProgressQueries(bool on);
bool MediaRunProgressQueries();

}  // namespace media
