/*
 * Measures how fast the transcodes of a run go and estimates the remaining time from that.
 * startRun clears the totals, then each transcode passes through startEntry, progress and
 * endEntry, which moves its share from m_running into the finished totals. secondsLeft combines
 * both parts without changing them, and RunStatusText words the result.
 */
#include "transfer/RunTimeLeft.h"

#include "transfer/TimeLeft.h"
#include "transfer/PlayerFileName.h"

#include <algorithm>

RunTimeLeft::RunTimeLeft(DurationLookup durationOf) : m_durationOf(std::move(durationOf)) {}

void RunTimeLeft::startRun()
{
    m_doneAudio = m_doneWall = 0;
    m_busy.invalidate();
    m_running.clear();
}

void RunTimeLeft::startEntry(int index, bool transcode)
{
    if (!transcode)
        return;
    // Only the first of overlapping transcodes starts the clock, and the last to end stops it. Two
    // that run from 0 to 60 s and from 30 to 90 s give 90 s of wall time, not 120.
    if (m_running.isEmpty())
        m_busy.start();
    m_running.insert(index, Running{});
}

void RunTimeLeft::progress(int index, const MediaRunProgress& now)
{
    const auto it = m_running.find(index);
    // A copy was never entered in m_running, so its reports end here.
    if (it == m_running.end() || !now.running)
        return;
    if (now.position)
        it->position = now.position;
    if (now.duration)
        it->duration = now.duration;
}

void RunTimeLeft::endEntry(int index)
{
    const auto it = m_running.find(index);
    if (it == m_running.end())
        return;
    // The last position told is added, not the duration, so a transcode that stopped early counts
    // only for what it encoded.
    m_doneAudio += it->position.value_or(0);
    m_running.erase(it);
    if (m_running.isEmpty() && m_busy.isValid()) {
        m_doneWall += m_busy.elapsed() / 1000.0;
        m_busy.invalidate();
    }
}

double RunTimeLeft::encodedSeconds() const
{
    double seconds = m_doneAudio;
    for (const Running& r : m_running)
        seconds += r.position.value_or(0);
    return seconds;
}

double RunTimeLeft::elapsedSeconds() const { return m_doneWall + (m_busy.isValid() ? m_busy.elapsed() / 1000.0 : 0); }

std::optional<double> RunTimeLeft::secondsLeft(const QStringList& queue, int firstNotStarted) const
{
    // Without a pace there is nothing to tell, and a run of copies only never has one: the
    // queue is not looked through then (thousands of small copies would each do it).
    const RunPace pace{encodedSeconds(), elapsedSeconds()};
    if (!PaceKnown(pace))
        return std::nullopt;
    // Every duration needed is looked up (and so asked for) before any is found missing.
    double remaining = 0;
    bool unknown = false;
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it->position && it->duration) {
            // At 90 s of 240 s, 150 s remain; a position past the told duration gives 0 rather
            // than taking time off the other files.
            remaining += std::max(0.0, *it->duration - *it->position);
        } else {
            // Not told yet: the whole file, as probed.
            const std::optional<double> whole = it.key() < queue.size() ? m_durationOf(queue.at(it.key())) : std::nullopt;
            unknown = unknown || !whole;
            remaining += whole.value_or(0);
        }
    }
    QList<std::optional<double>> queued;
    for (int i = std::max(0, firstNotStarted); i < queue.size(); ++i)
        queued.append(IsCopiedUnchanged(queue.at(i)) ? std::optional<double>(0.0) : m_durationOf(queue.at(i)));
    if (unknown)
        return std::nullopt;
    return EstimateSecondsLeft(pace, remaining, queued);
}

QString RunStatusText(const RunTimeLeft& run, const QStringList& queue, int latestStarted, int firstNotStarted,
                      const QString& fallback)
{
    const std::optional<double> left = run.secondsLeft(queue, firstNotStarted);
    return left ? RunProgressText(latestStarted + 1, int(queue.size()), *left) : fallback;
}
