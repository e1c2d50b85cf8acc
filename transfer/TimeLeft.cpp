#include "transfer/TimeLeft.h"

#include <cmath>

std::optional<double> EstimateSecondsLeft(const RunPace& pace, double remainingInCurrent,
                                          const QList<std::optional<double>>& queuedDurations)
{
    if (pace.elapsedSeconds < 1.0 || pace.encodedAudioSeconds <= 0)
        return std::nullopt;
    double audioLeft = std::max(0.0, remainingInCurrent);
    for (const std::optional<double>& d : queuedDurations) {
        if (!d)
            return std::nullopt;
        audioLeft += std::max(0.0, *d);
    }
    const double speed = pace.encodedAudioSeconds / pace.elapsedSeconds;  // audio s per wall s
    return audioLeft / speed;
}

QString TimeLeftText(double seconds)
{
    if (!(seconds >= 0))
        seconds = 0;
    if (seconds < 600) {
        const long s = std::lround(std::ceil(seconds / 5.0) * 5.0);
        if (s < 60)
            return QStringLiteral("about %1 s left").arg(std::max(5L, s));
        if (s % 60 == 0)
            return QStringLiteral("about %1 min left").arg(s / 60);
        return QStringLiteral("about %1 min %2 s left").arg(s / 60).arg(s % 60);
    }
    const long m = std::lround(std::ceil(seconds / 60.0));
    if (m < 60)
        return QStringLiteral("about %1 min left").arg(m);
    if (m % 60 == 0)
        return QStringLiteral("about %1 h left").arg(m / 60);
    return QStringLiteral("about %1 h %2 min left").arg(m / 60).arg(m % 60);
}

QString RunProgressText(int fileNumber, int fileCount, double secondsLeft)
{
    return QStringLiteral("File %1 of %2, ").arg(fileNumber).arg(fileCount) + TimeLeftText(secondsLeft);
}
