#pragma once
// Follows a transfer run to tell how long the rest of it will take: the pace is the audio
// seconds encoded per wall-clock second spent transcoding in this run, and what is left
// is the rest of the file under way plus the queued files, whose durations a
// DurationProbe reads in the background. Copies take no audio time.
#include "media/MediaRun.h"

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <optional>

class DurationProbe;

class RunTimeLeft {
public:
    // durationOf: the duration of a queued file, if known yet (asking for it is the
    // caller's affair); the probe is asked for every queued file through it.
    using DurationLookup = std::function<std::optional<double>(const QString& path)>;
    explicit RunTimeLeft(DurationLookup durationOf);

    void startRun();
    void startEntry(bool transcode);
    // The progress of the transcode under way, as often as it comes.
    void progress(const MediaRunProgress& now);
    void endEntry();

    // Seconds left, with 'current' the index of the entry under way in 'queue'; nothing
    // before the pace is known or while a queued file's duration is not.
    std::optional<double> secondsLeft(const QStringList& queue, int current) const;

private:
    double encodedSeconds() const;
    double elapsedSeconds() const;

    DurationLookup m_durationOf;
    double m_doneAudio = 0;    // audio seconds of the finished entries
    double m_doneWall = 0;     // wall-clock seconds their transcodes took
    bool m_transcoding = false;
    QElapsedTimer m_entryClock;
    std::optional<double> m_position;
    std::optional<double> m_duration;
};

// The text of StatusLine2 during a run: "File 3 of 12, about 1 min 20 s left" once an
// estimate is possible, otherwise 'fallback'.
QString RunStatusText(const RunTimeLeft& run, const QStringList& queue, int current, const QString& fallback);
