/*
 * Turns a transcode's counters into the short progress text, leaving the percentage off when it
 * cannot be worked out.
 */
#include "media/MediaRun.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

std::optional<int> ProgressPercent(const MediaRunProgress& progress)
{
    if (!progress.duration || !progress.position || *progress.duration <= 0)
        return std::nullopt;
    // The cast drops the fraction: 59.9 of 60 seconds gives 99. A position past the duration gives
    // 100.
    return std::clamp(int(*progress.position / *progress.duration * 100.0), 0, 100);
}

QString ProgressFigure(const MediaRunProgress& progress)
{
    QString text = QCoreApplication::translate("MediaRun", "%1K").arg(QLocale().toString(qlonglong(progress.bytes / 1024)));
    if (const std::optional<int> percent = ProgressPercent(progress))
        text += QStringLiteral(" %1%").arg(*percent);
    return text;
}
