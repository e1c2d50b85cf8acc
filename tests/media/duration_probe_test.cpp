// Durations read in the background with GStreamer, answered on the window's thread.
#include "gst_fixtures.h"
#include "media/DurationProbe.h"
#include "media/SourceRecord.h"
#include "media/SourceTags.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(DurationProbe, ReadsDurationsWithoutBlockingAndOnlyOnce)
{
    QTemporaryDir dir;
    const QString one = dir.filePath("one.wav"), three = dir.filePath("three s.mp3"), text = dir.filePath("t.mp3");
    ASSERT_TRUE(fixtures::MakeTone(one, {fixtures::Format::Wav, 1.0}));
    ASSERT_TRUE(fixtures::MakeTone(three, {fixtures::Format::Mp3, 3.0}));
    WriteFile(text, "not audio at all");

    DurationProbe probe(std::make_shared<media::SourceRecords>());
    QStringList answered;
    QObject::connect(&probe, &DurationProbe::durationKnown, [&](const QString& path, double) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        answered.append(path);
    });
    for (const QString& p : {one, three, text, one, dir.filePath("missing.wav")})
        probe.request(p);
    EXPECT_FALSE(probe.duration(one).has_value());  // asked, not yet answered: the call returned at once

    QElapsedTimer waited;
    waited.start();
    while (answered.size() < 4 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(answered.size(), 4);
    EXPECT_NEAR(*probe.duration(one), 1.0, 0.05);
    EXPECT_NEAR(*probe.duration(three), 3.0, 0.1);
    EXPECT_EQ(*probe.duration(text), 0.0);
    EXPECT_EQ(*probe.duration(dir.filePath("missing.wav")), 0.0);
}

TEST(DurationProbe, GoesAwayWhileFilesAreStillWaiting)
{
    QTemporaryDir dir;
    const QString one = dir.filePath("one.wav");
    ASSERT_TRUE(fixtures::MakeTone(one, {fixtures::Format::Wav, 1.0}));
    {
        DurationProbe probe(std::make_shared<media::SourceRecords>());
        for (int i = 0; i < 50; ++i)
            probe.request(one + QString::number(i));
    }  // must neither hang nor deliver to a probe that is gone
    QCoreApplication::processEvents();
}

// An answer is kept for a drop again, and read anew once the file has changed; the tags
// that tell songs apart come with it.
TEST(DurationProbe, KeepsAnAnswerUntilTheFileChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mp3");
    fixtures::ToneSpec spec{fixtures::Format::Mp3, 1.0};
    spec.title = QStringLiteral("First");
    spec.artist = QStringLiteral("Band A");
    ASSERT_TRUE(fixtures::MakeTone(path, spec));

    DurationProbe probe(std::make_shared<media::SourceRecords>());
    int answers = 0;
    QObject::connect(&probe, &DurationProbe::durationKnown, [&] { ++answers; });
    auto waitFor = [&](int count) {
        QElapsedTimer waited;
        waited.start();
        while (answers < count && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return answers == count;
    };
    probe.request(path);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(probe.song(path)->title, "First");
    EXPECT_EQ(probe.song(path)->artist, "Band A");
    probe.request(path);
    EXPECT_TRUE(probe.song(path).has_value()) << "unchanged: the answer stands, nothing is read";

    spec.seconds = 2.0;
    spec.title = QStringLiteral("Second");
    ASSERT_TRUE(fixtures::MakeTone(path, spec));
    probe.request(path);
    EXPECT_FALSE(probe.song(path).has_value()) << "changed: asked again";
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(probe.song(path)->title, "Second");
    EXPECT_NEAR(probe.song(path)->seconds, 2.0, 0.1);
}

// A pipe, a device or a socket is never opened: opening a pipe nobody writes to would wait
// for ever. Each answers "unknown" (no length) at once, files behind them still get theirs,
// and the probe goes away promptly.
TEST(DurationProbe, NeverOpensWhatIsNotARegularFileAndGoesAwayPromptly)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("song.mp3"), one = dir.filePath("one.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(fixtures::MakeTone(one, {fixtures::Format::Wav, 1.0}));
    QElapsedTimer lifetime;
    lifetime.start();
    {
        DurationProbe probe(std::make_shared<media::SourceRecords>());
        QStringList answered;
        QObject::connect(&probe, &DurationProbe::durationKnown, [&](const QString& path, double) { answered << path; });
        // Both workers get a pipe first: the file after them is read only if neither waits.
        for (const QString& p : {fifo, QStringLiteral("/dev/zero"), one})
            probe.request(p);
        QElapsedTimer waited;
        waited.start();
        while (answered.size() < 3 && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(answered.size(), 3);
        EXPECT_EQ(*probe.duration(fifo), 0.0);
        EXPECT_EQ(*probe.duration(QStringLiteral("/dev/zero")), 0.0);
        EXPECT_TRUE(probe.song(fifo)->record.isEmpty());
        EXPECT_NEAR(*probe.duration(one), 1.0, 0.05);
        probe.request(fifo + QStringLiteral("-again"));  // still queued as the probe goes
    }
    EXPECT_LT(lifetime.elapsed(), 20000);
    QCoreApplication::processEvents();
    // The readers behind the probe open what they are given without waiting and read only
    // a regular file, so a pipe put in a file's place after the probe looked is refused too.
    EXPECT_FALSE(media::ReadSourceTags(QFile::encodeName(fifo)).has_value());
    EXPECT_TRUE(media::SourceRecord(QFile::encodeName(fifo)).isEmpty());
}
