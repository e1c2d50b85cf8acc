// What lands on the player through the real transfer run and GStreamer: the same song
// dropped again is skipped without any work, a different song of the same name is kept
// beside the first under a numbered name (its lyrics with it), the outcome does not depend
// on how many files go at once, and a player too small for a file says so before any
// encoding.
#include "gst_fixtures.h"
#include "job_runner.h"

#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "media/SongInfo.h"
#include "platform/DriveTable.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/ScopedTmpfs.h"
#include "support/TestFiles.h"
#include "transfer/TransferRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class PlayerNamesTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        qputenv("TUNEWELL_JOBS", QByteArray::number(GetParam()));
        form->boxes().setHandler([this](const QString& text) { boxes << text; });
        ASSERT_TRUE(dir.isValid());
        player = dir.filePath("player");
        music = dir.filePath("music");
        QDir().mkpath(player);
        QDir().mkpath(music);
    }
    void TearDown() override
    {
        qunsetenv("TUNEWELL_JOBS");
    }
    void attach()
    {
        drives.plug('E', player);
        WriteFile(player + "/convert.dat", "");
        form->Watcher().ActivatePlayerDrive('E');
    }
    QString song(const QString& relative, double seconds, const QString& title, const QString& artist)
    {
        const QString path = music + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        fixtures::ToneSpec spec{fixtures::Format::Mp3, seconds};
        spec.title = title;
        spec.artist = artist;
        EXPECT_TRUE(fixtures::MakeTone(path, spec)) << relative.toStdString();
        return path;
    }
    QString lyrics(const QString& relative, const QByteArray& text)
    {
        const QString path = music + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, text);
        return path;
    }
    void dropAndWait(const QStringList& paths)
    {
        QSignalSpy ended(&form->Run(), &TransferRun::finished);
        emit form->filesDropped(paths);
        if (ended.isEmpty()) {
            ASSERT_TRUE(ended.wait(60000));
        }
        summary = ended.last().at(0).value<TransferOutcome>().summary;
    }
    QStringList playerFiles() const
    {
        QStringList files = QDir(player).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.removeOne("convert.dat");
        return files;
    }
    QString artistOf(const QString& name) const
    {
        const auto info = media::ReadOggSongInfo(player + '/' + name);
        return info ? info->artist : QStringLiteral("<not an Ogg song>");
    }
    QMap<QString, QDateTime> times() const
    {
        QMap<QString, QDateTime> out;
        for (const QString& name : playerFiles())
            out.insert(name, QFileInfo(player + '/' + name).lastModified());
        return out;
    }
    QStringList outcomes(int count) const
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const TransferFailure f = form->Run().QueueEntryFailure(i);
            out << (f == TransferFailure::None ? QStringLiteral("OK") : TransferFailureText(f));
        }
        return out;
    }

    QTemporaryDir dir;
    QString player, music, summary;
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form = std::make_unique<TVornicForm>(drives);
    QStringList boxes;
};

TEST_P(PlayerNamesTest, DifferentSongsOfOneNameAreBothKeptAndADropAgainDoesNoWork)
{
    attach();
    song("Band A/Album A/01 Intro.mp3", 2.0, "Intro", "Band A");
    lyrics("Band A/Album A/01 Intro.lrc", "[00:00.00]A's words\n");
    song("Band B/Album B/01 Intro.mp3", 3.0, "Intro", "Band B");
    lyrics("Band B/Album B/01 Intro.lrc", "[00:00.00]B's words\n");
    // An Ogg copy of another song of that name, and one a second album holds again.
    fixtures::ToneSpec ogg{fixtures::Format::Wav, 1.0};
    ASSERT_TRUE(fixtures::MakeTone(dir.filePath("tone.wav"), ogg));
    ASSERT_TRUE(testjobs::RunMediaJob(dir.filePath("tone.wav"), music + "/Band A/Album A/02 Song.ogg", dir.filePath("new_song.ogg")).ok);
    QDir().mkpath(music + "/Band B/Album B");
    ASSERT_TRUE(QFile::copy(music + "/Band A/Album A/02 Song.ogg", music + "/Band B/Album B/02 Song.ogg"));

    LogCapture first{form->log()};
    dropAndWait({music + "/Band A", music + "/Band B"});

    EXPECT_EQ(playerFiles(), (QStringList{"01 Intro (2).lrc", "01 Intro (2).ogg", "01 Intro.lrc", "01 Intro.ogg", "02 Song.ogg"}))
        << first.lines().join("\n").toStdString();
    EXPECT_EQ(artistOf("01 Intro.ogg"), "Band A") << "the first in the queue keeps the plain name, at any job count";
    EXPECT_EQ(artistOf("01 Intro (2).ogg"), "Band B");
    EXPECT_EQ(ReadFile(player + "/01 Intro.lrc"), "[00:00.00]A's words\n") << "lyrics go with their song";
    EXPECT_EQ(ReadFile(player + "/01 Intro (2).lrc"), "[00:00.00]B's words\n");
    EXPECT_EQ(summary, "5 files on the player, 1 already there") << "the second 02 Song.ogg is the same file";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();

    // Dropped again: every file is found, nothing is decoded, encoded or written.
    const auto before = times();
    LogCapture again{form->log()};
    dropAndWait({music + "/Band B"});
    EXPECT_EQ(outcomes(3), QStringList(3, "Already on the player"));
    EXPECT_EQ(again.lines().filter("Run DirectShow graph").size(), 0);
    EXPECT_EQ(again.lines().filter("Ask DirectShow").size(), 0);
    EXPECT_EQ(times(), before);
    EXPECT_EQ(summary, "3 files already there");
    EXPECT_TRUE(boxes.isEmpty()) << "a skip is no failure";

    // Lyrics dropped alone bring those of their song up to date.
    const QString newer = lyrics("Band A/Album A/01 Intro.lrc", "[00:00.00]A's words, corrected\n");
    dropAndWait({newer});
    EXPECT_EQ(ReadFile(player + "/01 Intro.lrc"), "[00:00.00]A's words, corrected\n");
    EXPECT_EQ(playerFiles().size(), 5);
}

TEST_P(PlayerNamesTest, FilesThatDoNotFitFailAsFullBeforeAnyEncoding)
{
    ScopedTmpfs tmpfs(player, "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    attach();
    const QString small = music + "/small.wav", big = music + "/big.wav", tail = music + "/tail.wav";
    // Mono at 8 kHz keeps the sources small; what counts is how long they play.
    ASSERT_TRUE(fixtures::MakeTone(small, {fixtures::Format::Wav, 3.0, 8000, 1}));
    // Foreseen at about 2.5 MB, as mono at 8 kHz: far more than the player holds.
    ASSERT_TRUE(fixtures::MakeTone(big, {fixtures::Format::Wav, 1000.0, 8000, 1}));
    ASSERT_TRUE(fixtures::MakeTone(tail, {fixtures::Format::Wav, 2.0, 8000, 1}));

    LogCapture log{form->log()};
    dropAndWait({small, big, tail});

    EXPECT_EQ(outcomes(3), (QStringList{"OK", "Player is full", "OK"}));
    EXPECT_EQ(playerFiles(), (QStringList{"small.ogg", "tail.ogg"}));
    EXPECT_EQ(log.lines().filter("Ask DirectShow to build graph for " + big).size(), 0) << "nothing of it was decoded";
    EXPECT_EQ(log.lines().filter("Run DirectShow graph").size(), 2);
    EXPECT_EQ(summary, "2 files on the player, 1 failed");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(Isolated("big.wav") + ": Player is full")) << boxes[0].toStdString();
}

TEST_P(PlayerNamesTest, AWriteThatRunsOutOfSpaceReadsPlayerIsFull)
{
    ScopedTmpfs tmpfs(player, "size=4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    attach();
    const QString source = music + "/long.wav";
    fixtures::ToneSpec spec{fixtures::Format::Wav, 120.0};
    spec.noise = true;  // hard to compress: the output keeps growing
    ASSERT_TRUE(fixtures::MakeTone(source, spec));
    // Once the stream runs, another program fills the player.
    QTimer filler;
    filler.setInterval(5);
    QObject::connect(&filler, &QTimer::timeout, [&] {
        if (form->Run().RunningMediaJobs().empty() || !form->Run().RunningMediaJobs().front()->progress().running)
            return;
        filler.stop();
        QFile fill(player + "/other.bin");
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (fill.write(block) == block.size()) {
        }
    });
    filler.start();
    dropAndWait({source});

    EXPECT_EQ(outcomes(1), QStringList{"Player is full"});
    EXPECT_EQ(playerFiles(), QStringList{"other.bin"}) << "nothing of the transcode is left";
}

// A file that grows past what the file system takes for one file (FAT: 4 GiB) fails with
// EFBIG, which the sink reports as a plain write error; the limit on a file's size that
// a process may be given shows the same error on any file system.
TEST_P(PlayerNamesTest, AFileTooBigForThePlayerReadsPlayerIsFull)
{
    attach();
    const QString source = music + "/long.wav";
    ASSERT_TRUE(fixtures::MakeTone(source, {fixtures::Format::Wav, 60.0}));
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 128 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log{form->log()};
    dropAndWait({source});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(outcomes(1), QStringList{"Player is full"}) << log.lines().join("\n").toStdString();
    EXPECT_EQ(playerFiles(), QStringList{});
}

// The player's side of the same-song rule reads an Ogg file's headers and its last page:
// tags (also behind a cover that spans several pages) and length, without decoding;
// anything else, or a file cut inside its headers, gives nothing.
TEST(OggSongInfo, ReadsTagsAndLengthWithoutDecodingAndRefusesDamage)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tagged.mp3"), ogg = dir.filePath("tagged.ogg");
    fixtures::ToneSpec spec{fixtures::Format::Mp3, 2.5};
    spec.title = QStringLiteral("Mädchen");
    spec.artist = QStringLiteral("Band A");
    spec.gstTags = QStringList{"album=Album A"};
    spec.pictures = {{fixtures::NoisyJpeg(600, 600), "image/jpeg", 3}};
    ASSERT_TRUE(fixtures::MakeTone(source, spec));
    ASSERT_TRUE(testjobs::RunMediaJob(source, ogg, dir.filePath("new_song.ogg")).ok);

    const auto song = media::ReadOggSongInfo(ogg);
    ASSERT_TRUE(song.has_value());
    EXPECT_NEAR(song->seconds, 2.5, 0.1);
    EXPECT_EQ(song->title, "Mädchen");
    EXPECT_EQ(song->artist, "Band A");
    EXPECT_EQ(song->album, "Album A");

    const QByteArray whole = ReadFile(ogg);
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"not Ogg", QByteArray(4096, 'x'), false},
        {"cut inside the headers", whole.left(200), false},
        {"MP3", ReadFile(source), false},
        {"cut in the audio", whole.left(whole.size() - 2000), true},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(path, c.bytes);
        const auto got = media::ReadOggSongInfo(path);
        EXPECT_EQ(got.has_value(), c.read) << c.name;
        if (got) {
            EXPECT_EQ(got->title, "Mädchen") << c.name;
        }
    }
    EXPECT_FALSE(media::ReadOggSongInfo(dir.path()).has_value()) << "a folder";
}

INSTANTIATE_TEST_SUITE_P(Jobs, PlayerNamesTest, testing::Values(1, 2));

}  // namespace
