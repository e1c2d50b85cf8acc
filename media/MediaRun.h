#pragma once
// What a media job is given and what it tells about itself while it runs.
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// Where a running transcode stands. running is false before its stream starts, after it
// ends and during a play.
struct MediaRunProgress {
    bool running = false;
    std::uint64_t bytes = 0;          // written to its output so far
    std::optional<double> position;   // seconds of the source encoded, where the graph tells
    std::optional<double> duration;   // the source's seconds, where known
};
// "2830K 45%": the kilobytes written, then the share of the source encoded; the kilobytes
// alone while the duration is unknown.
QString ProgressFigure(const MediaRunProgress& progress);
// The share of the source encoded, 0 to 100, while the duration is known.
std::optional<int> ProgressPercent(const MediaRunProgress& progress);

namespace media {

class SourceRecords;

// The settings a media job runs with; the job factory of a transfer hands its own to
// each job it makes.
struct MediaJobOptions {
    // The encoder quality as the quality slider's position: -10..100, ten times the
    // quality shown.
    int qualityPosition = 10;
    // How long a transcode may go without the output growing and without a completion
    // before it is given up as failed.
    std::chrono::milliseconds stallWindow{60000};
    // For measurements only (the transcode benchmark weighs what progress costs): false
    // turns off the 250 ms progress tick and the position and duration queries, so that
    // only the kilobytes after each one-second poll are shown.
    bool progressQueries = true;
    // The identity records the transfer's probe worked out: a job's output carries its
    // source's record from here, and a large source's, worked out beside its transcode,
    // goes in here too. None: the output carries no record.
    std::shared_ptr<SourceRecords> sourceRecords;
};

}  // namespace media
