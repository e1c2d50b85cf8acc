// The time-left estimate and how it reads.
#include "transfer/RunTimeLeft.h"
#include "transfer/TimeLeft.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

TEST(TimeLeft, EstimatesFromThePaceOfThisRun)
{
    using D = std::optional<double>;
    const struct { RunPace pace; double rest; QList<D> queued; D expected; } cases[] = {
        {{60, 2}, 30, {}, 1.0},                  // 30x real time: 30 s of audio in 1 s
        {{60, 2}, 30, {D(90), D(180)}, 10.0},    // plus 270 s queued
        {{10, 10}, 0, {D(5)}, 5.0},              // real time
        {{60, 0.5}, 30, {}, std::nullopt},       // too early to tell
        {{0, 5}, 30, {}, std::nullopt},          // nothing encoded yet
        {{60, 2}, 30, {D(90), D()}, std::nullopt},  // a queued duration still unknown
        {{60, 2}, -4, {}, 0.0},                  // past the reported duration
    };
    for (const auto& c : cases) {
        const D got = EstimateSecondsLeft(c.pace, c.rest, c.queued);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.pace.encodedAudioSeconds << "/" << c.pace.elapsedSeconds;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(TimeLeft, ReadsAsAPersonWouldSayIt)
{
    const struct { double seconds; const char* text; } cases[] = {
        {0, "about 5 s left"},          {3, "about 5 s left"},        {44, "about 45 s left"},
        {59, "about 1 min left"},       {80, "about 1 min 20 s left"}, {81, "about 1 min 25 s left"},
        {599, "about 10 min left"},     {601, "about 11 min left"},    {3600, "about 1 h left"},
        {3725, "about 1 h 3 min left"}, {-2, "about 5 s left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(c.seconds).toStdString(), c.text) << c.seconds;
    EXPECT_EQ(RunProgressText(3, 12, 80).toStdString(), "File 3 of 12, about 1 min 20 s left");
}

// One transcode of 50 s of a 150 s file in a little over a second, then the rest of the
// run for queues of different make-up: copies take no time and are never probed, a
// queued duration not known yet gives no estimate, and a copy's time does not slow the pace.
TEST(RunTimeLeft, TheRestOfTheRunAtThisRunsPace)
{
    using D = std::optional<double>;
    const QHash<QString, double> known{{"/m/cur.mp3", 150}, {"/m/q.mp3", 100}, {"/m/unreadable.flac", 0}};
    QStringList asked;
    RunTimeLeft run([&](const QString& path) -> D {
        asked << path;
        return known.contains(path) ? D(known.value(path)) : std::nullopt;
    });
    QElapsedTimer wall;
    wall.start();
    run.startRun();
    run.startEntry(0, true);
    MediaRunProgress now;
    now.running = true;
    now.position = 50;
    now.duration = 150;
    run.progress(0, now);
    EXPECT_FALSE(run.secondsLeft({"/m/cur.mp3", "/m/q.mp3"}, 1)) << "no pace before a second of transcoding";
    QThread::msleep(1100);

    const struct { QStringList queue; int current; D audioLeft; } cases[] = {
        {{"/m/cur.mp3"}, 0, 100.0},                                // the rest of the file under way
        {{"/m/cur.mp3", "/m/a.ogg", "/m/b.lrc"}, 0, 100.0},        // copies: no audio
        {{"/m/cur.mp3", "/m/q.mp3"}, 0, 200.0},
        {{"/m/done.mp3", "/m/cur.mp3", "/m/q.mp3"}, 1, 200.0},     // entries before it are done
        {{"/m/cur.mp3", "/m/unreadable.flac"}, 0, 100.0},          // probed, no duration to read
        {{"/m/cur.mp3", "/m/new.wav", "/m/q.mp3"}, 0, std::nullopt},  // not probed yet
    };
    for (const auto& c : cases) {
        // The pace is read between these two moments, however busy the machine.
        const double before = wall.elapsed() / 1000.0;
        const D left = run.secondsLeft(c.queue, c.current + 1);
        const double after = wall.elapsed() / 1000.0;
        ASSERT_EQ(left.has_value(), c.audioLeft.has_value()) << c.queue.join(' ').toStdString();
        if (left) {
            EXPECT_GE(*left, *c.audioLeft * before / 50 * 0.98) << c.queue.join(' ').toStdString();
            EXPECT_LE(*left, *c.audioLeft * after / 50 * 1.001) << c.queue.join(' ').toStdString();
        }
    }
    EXPECT_TRUE(asked.filter(QRegularExpression("\\.(ogg|lrc)$")).isEmpty()) << asked.join(' ').toStdString();
    EXPECT_FALSE(asked.contains("/m/done.mp3"));

    // The transcode ends at 50 s; a copy follows and takes its time: the pace stays.
    const double endBefore = wall.elapsed() / 1000.0;
    run.endEntry(0);
    const double endAfter = wall.elapsed() / 1000.0;
    run.startEntry(1, false);
    run.progress(1, now);  // a copy reports no stream
    QThread::msleep(400);
    const D left = run.secondsLeft({"/m/cur.mp3", "/m/c.ogg", "/m/q.mp3"}, 2);
    ASSERT_TRUE(left);
    EXPECT_GE(*left, 100 * endBefore / 50 * 0.98);
    EXPECT_LE(*left, 100 * endAfter / 50 * 1.001) << "the copy's time counted";
    EXPECT_EQ(RunStatusText(run, {"/m/cur.mp3", "/m/c.ogg", "/m/q.mp3"}, 1, 2, "Busy"),
              RunProgressText(2, 3, *left));
    EXPECT_EQ(RunStatusText(run, {"/m/cur.mp3", "/m/c.ogg", "/m/new.wav"}, 1, 2, "Busy"), "Busy");

    // A new run starts without a pace.
    run.startRun();
    run.startEntry(0, true);
    EXPECT_FALSE(run.secondsLeft({"/m/q.mp3"}, 1));
}

// Two transcodes at once: the pace is their audio together per wall second, and what is
// left is the rest of both plus the queue; one not heard from yet counts whole.
TEST(RunTimeLeft, TranscodesAtOnceAddUp)
{
    using D = std::optional<double>;
    RunTimeLeft run([](const QString& path) -> D { return path.endsWith("new.mp3") ? D() : D(100.0); });
    QElapsedTimer wall;
    wall.start();
    run.startRun();
    run.startEntry(0, true);
    run.startEntry(1, true);
    MediaRunProgress now;
    now.running = true;
    now.duration = 100;
    now.position = 25;
    run.progress(0, now);
    run.progress(1, now);
    QThread::msleep(1100);
    const QStringList queue{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
    const double before = wall.elapsed() / 1000.0;
    const D left = run.secondsLeft(queue, 2);
    const double after = wall.elapsed() / 1000.0;
    ASSERT_TRUE(left);
    // 50 s of audio in the wall time so far; 75 + 75 + 100 s to go.
    EXPECT_GE(*left, 250 * before / 50 * 0.98);
    EXPECT_LE(*left, 250 * after / 50 * 1.001);

    run.startEntry(2, true);  // not heard from yet: its probed whole
    const D withThird = run.secondsLeft(queue, 3);
    ASSERT_TRUE(withThird);
    EXPECT_GT(*withThird, *left * 0.98);
    EXPECT_FALSE(run.secondsLeft(queue + QStringList{"/m/new.mp3"}, 3)) << "a duration not known yet";
}
