#pragma once
// How long the rest of a run will take, from how fast this run has encoded audio so far.
#include <QList>
#include <QString>
#include <optional>

struct RunPace {
    double encodedAudioSeconds = 0;  // audio seconds encoded so far in this run
    double elapsedSeconds = 0;       // wall-clock seconds spent encoding them
};

// Whether a pace can be told yet: a second of encoding or more, and some audio encoded.
bool PaceKnown(const RunPace& pace);

// Seconds left: the audio still to encode (the rest of the file under way plus the queued
// files' durations) at this run's pace. Nothing before the pace is known (under a second
// of encoding, or no audio encoded yet) or while a queued file's duration is unknown.
std::optional<double> EstimateSecondsLeft(const RunPace& pace, double remainingInCurrent,
                                          const QList<std::optional<double>>& queuedDurations);

// "about 45 s left", "about 1 min 20 s left", "about 2 h 5 min left", rounded to what
// a person needs: 5 s under ten minutes, whole minutes above. In the language shown.
QString TimeLeftText(double seconds);

// "File 3 of 12, about 1 min 20 s left".
QString RunProgressText(int fileNumber, int fileCount, double secondsLeft);
