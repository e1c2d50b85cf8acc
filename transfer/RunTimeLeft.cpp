#include "transfer/RunTimeLeft.h"

#include "transfer/TimeLeft.h"
#include "transfer/TransferQueue.h"

RunTimeLeft::RunTimeLeft(DurationLookup durationOf) : m_durationOf(std::move(durationOf)) {}

void RunTimeLeft::startRun()
{
    m_doneAudio = m_doneWall = 0;
    m_transcoding = false;
    m_position.reset();
    m_duration.reset();
}

void RunTimeLeft::startEntry(bool transcode)
{
    m_transcoding = transcode;
    m_position.reset();
    m_duration.reset();
    if (transcode)
        m_entryClock.start();
}

void RunTimeLeft::progress(const MediaRunProgress& now)
{
    if (!m_transcoding || !now.running)
        return;
    if (now.position)
        m_position = now.position;
    if (now.duration)
        m_duration = now.duration;
}

void RunTimeLeft::endEntry()
{
    if (m_transcoding) {
        m_doneAudio += m_position.value_or(0);
        m_doneWall += m_entryClock.elapsed() / 1000.0;
    }
    m_transcoding = false;
    m_position.reset();
    m_duration.reset();
}

double RunTimeLeft::encodedSeconds() const { return m_doneAudio + (m_transcoding ? m_position.value_or(0) : 0); }

double RunTimeLeft::elapsedSeconds() const
{
    return m_doneWall + (m_transcoding && m_entryClock.isValid() ? m_entryClock.elapsed() / 1000.0 : 0);
}

std::optional<double> RunTimeLeft::secondsLeft(const QStringList& queue, int current) const
{
    if (current < 0 || current >= queue.size())
        return std::nullopt;
    // The file under way: what its stream says, else its probed duration (a copy: none).
    double remaining = 0;
    if (!IsCopiedUnchanged(queue.at(current))) {
        if (m_transcoding && m_position && m_duration) {
            remaining = *m_duration - *m_position;
        } else {
            const std::optional<double> whole = m_durationOf(queue.at(current));
            if (!whole)
                return std::nullopt;
            remaining = *whole;
        }
    }
    QList<std::optional<double>> queued;
    for (int i = current + 1; i < queue.size(); ++i)
        queued.append(IsCopiedUnchanged(queue.at(i)) ? std::optional<double>(0.0) : m_durationOf(queue.at(i)));
    return EstimateSecondsLeft(RunPace{encodedSeconds(), elapsedSeconds()}, remaining, queued);
}

QString RunStatusText(const RunTimeLeft& run, const QStringList& queue, int current, const QString& fallback)
{
    const std::optional<double> left = run.secondsLeft(queue, current);
    return left ? RunProgressText(current + 1, int(queue.size()), *left) : fallback;
}
