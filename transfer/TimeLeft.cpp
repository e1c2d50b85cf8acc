#include "transfer/TimeLeft.h"

#include <QCoreApplication>

#include <cmath>

bool PaceKnown(const RunPace& pace) { return pace.elapsedSeconds >= 1.0 && pace.encodedAudioSeconds > 0; }

std::optional<double> EstimateSecondsLeft(const RunPace& pace, double remainingInCurrent,
                                          const QList<std::optional<double>>& queuedDurations)
{
    if (!PaceKnown(pace))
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

namespace {
// Each wording is one whole text, so a language can order the number, its unit and "left"
// as it needs, and pick a plural form for the count.
const char* const kSeconds = QT_TRANSLATE_N_NOOP("TimeLeft", "about %n s left");
const char* const kMinutes = QT_TRANSLATE_N_NOOP("TimeLeft", "about %n min left");
const char* const kHours = QT_TRANSLATE_N_NOOP("TimeLeft", "about %n h left");
const char* const kMinutesSeconds = QT_TRANSLATE_NOOP("TimeLeft", "about %1 min %2 s left");
const char* const kHoursMinutes = QT_TRANSLATE_NOOP("TimeLeft", "about %1 h %2 min left");

QString counted(const char* text, long n)
{
    return QCoreApplication::translate("TimeLeft", text, nullptr, int(n));
}
QString twoParts(const char* text, long first, long second)
{
    return QCoreApplication::translate("TimeLeft", text).arg(first).arg(second);
}
} // namespace

QString TimeLeftText(double seconds)
{
    if (!(seconds >= 0))
        seconds = 0;
    if (seconds < 600) {
        const long s = std::lround(std::ceil(seconds / 5.0) * 5.0);
        if (s < 60)
            return counted(kSeconds, std::max(5L, s));
        if (s % 60 == 0)
            return counted(kMinutes, s / 60);
        return twoParts(kMinutesSeconds, s / 60, s % 60);
    }
    const long m = std::lround(std::ceil(seconds / 60.0));
    if (m < 60)
        return counted(kMinutes, m);
    if (m % 60 == 0)
        return counted(kHours, m / 60);
    return twoParts(kHoursMinutes, m / 60, m % 60);
}

QString RunProgressText(int fileNumber, int fileCount, double secondsLeft)
{
    //: The run's progress, followed by the time left ("about 1 min 20 s left").
    return QCoreApplication::translate("TimeLeft", "File %1 of %2, %3")
        .arg(fileNumber)
        .arg(fileCount)
        .arg(TimeLeftText(secondsLeft));
}
