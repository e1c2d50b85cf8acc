#pragma once
// Follows a transfer run to tell how long the rest of it will take: the pace is the audio
// seconds encoded per wall-clock second while any transcode ran in this run (with several
// at once, their sum), and what is left is the rest of the files under way plus the files
// not started, whose durations a DurationProbe reads in the background. Copies take no
// audio time.
#include "media/MediaRun.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <functional>
#include <optional>

class RunTimeLeft {
public:
    // The duration of a queued file, if known yet; it is asked for every file not started.
    using DurationLookup = std::function<std::optional<double>(const QString& path)>;
    explicit RunTimeLeft(DurationLookup durationOf);

    void startRun();
    // Entry 'index' of the queue starts; only transcodes count for the pace.
    void startEntry(int index, bool transcode);
    // The progress of the transcode of entry 'index', as often as it comes.
    void progress(int index, const MediaRunProgress& now);
    void endEntry(int index);

    // Seconds left, with the entries from 'firstNotStarted' on still to start; nothing
    // before the pace is known or while a duration needed is not.
    std::optional<double> secondsLeft(const QStringList& queue, int firstNotStarted) const;

private:
    struct Running {
        std::optional<double> position;
        std::optional<double> duration;
    };
    double encodedSeconds() const;
    double elapsedSeconds() const;

    DurationLookup m_durationOf;
    double m_doneAudio = 0;  // audio seconds of the finished transcodes
    double m_doneWall = 0;   // wall-clock seconds with a transcode running, until m_busy began
    QElapsedTimer m_busy;    // running while at least one transcode runs
    QMap<int, Running> m_running;  // the transcodes under way, by queue index
};

// The second status line during a run: "File 3 of 12, about 1 min 20 s left" (the file
// number being that of the latest entry started) once an estimate is possible, otherwise
// 'fallback'.
QString RunStatusText(const RunTimeLeft& run, const QStringList& queue, int latestStarted, int firstNotStarted,
                      const QString& fallback);
