// Media jobs end to end on the real GStreamer graph: short fixtures in, Ogg Vorbis out,
// and the bad inputs a user drops by mistake.
#include "gst_fixtures.h"
#include "job_runner.h"
#include "media/JobTexts.h"

#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "app/VornicForm.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "media/NominalBitrate.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "platform/FileOps.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/ScopedTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <fcntl.h>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

inline void PrintTo(TransferFailure failure, std::ostream* os)
{
    *os << (failure == TransferFailure::None ? std::string("None") : TransferFailureText(failure).toStdString());
}

using fixtures::Format;
using fixtures::ToneSpec;

namespace {

class GstRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.boxes().setHandler([this](const QString& text) { messages << text; });
        player = Path(QStringLiteral("player"));
        QDir().mkpath(player);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Tone(const QString& name, const ToneSpec& spec = {})
    {
        const QString path = Path(name);
        EXPECT_TRUE(fixtures::MakeTone(path, spec));
        return path;
    }
    // A transcode onto the player folder, the way the queue calls it.
    bool Convert(const QString& source, const QString& finalName, const QString& folder = {})
    {
        const QString root = folder.isEmpty() ? player : folder;
        return Run(source, root + '/' + finalName, root + QStringLiteral("/new_song.ogg"));
    }
    // A job with the options of the window's job factory, run to its end; failure tells why
    // it failed. onStart sees the job before it starts.
    bool Run(const QString& source, const QString& final, const QString& temporary)
    {
        job = std::make_unique<media::MediaJob>(source, final, temporary, QString(), form.log(),
                                                form.Run().jobFactory().mediaRuntime(),
                                                form.Run().jobFactory().mediaOptions());
        if (onStart)
            onStart(*job);
        const testjobs::JobEnd end = testjobs::RunJob(*job);
        EXPECT_TRUE(end.ended);
        EXPECT_FALSE(end.doneInsideStart);
        failure = end.ok ? TransferFailure::None : end.failure;
        return end.ok;
    }
    QStringList PlayerFiles(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? player : folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    FakeDriveTable drives;
    TVornicForm form{drives};
    QTemporaryDir dir;
    QString player;
    QStringList messages;
    std::unique_ptr<media::MediaJob> job;
    std::function<void(media::MediaJob&)> onStart;
    TransferFailure failure = TransferFailure::Other;
};

TEST_F(GstRunTest, Mp3BecomesValidOggWithItsTagsAndCoverUnderTheFinalName)
{
    ToneSpec spec{Format::Mp3, 2.0, 44100, 2};
    spec.title = QStringLiteral("Title");
    spec.artist = QStringLiteral("Artist");
    spec.pictures = {{fixtures::TinyPng(), "image/png", 1}};
    const QString source = Tone(QStringLiteral("song.mp3"), spec);
    ASSERT_TRUE(Convert(source, QStringLiteral("song.ogg")));
    EXPECT_EQ(PlayerFiles(), QStringList{QStringLiteral("song.ogg")}) << "the temporary file was renamed";
    const QString out = player + QStringLiteral("/song.ogg");
    EXPECT_EQ(fixtures::RunTool("ogginfo", {out}), 0);
    const auto back = fixtures::Decode(out);
    EXPECT_EQ(back.rate, 44100);
    EXPECT_EQ(back.channels, 2);
    EXPECT_NEAR(back.seconds(), 2.0, 0.08);
    EXPECT_TRUE(back.tags.contains(QStringLiteral("title=Title")));
    EXPECT_TRUE(back.tags.contains(QStringLiteral("artist=Artist")));
    EXPECT_TRUE(back.hasTag(QStringLiteral("image"))) << "the cover comes along";
    EXPECT_TRUE(messages.isEmpty());
    const QStringList log = form.log().lines();
    // The decoder is named after the element GStreamer picked (which one depends on ranks).
    const QStringList last = log.filter(QStringLiteral("Now the last filter in graph is "));
    ASSERT_EQ(last.size(), 1);
    EXPECT_TRUE(last[0].endsWith(QLatin1String("mp3")) || last[0].contains(QLatin1String("mpg123"))) << last[0].toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Rename to new file name ") + out));
    EXPECT_EQ(log.last(), QStringLiteral("Done."));
}

// A picture that looks like a PNG but breaks off: the file still arrives whole with its
// tags, without the picture, and the log says why.
TEST_F(GstRunTest, ACoverThatCannotBeReadIsLeftOutAndTheMusicArrives)
{
    ToneSpec spec{Format::Flac, 1.0};
    spec.title = QStringLiteral("Title");
    const QByteArray broken = fixtures::TinyPng().left(33) + QByteArray(64, '\xAB');  // the header, then junk
    spec.pictures = {{broken, "image/png", 1}};
    const QString source = Tone(QStringLiteral("broken-cover.flac"), spec);
    ASSERT_TRUE(fixtures::Decode(source).hasTag(QStringLiteral("image"))) << "the fixture carries its picture";
    ASSERT_TRUE(Convert(source, QStringLiteral("song.ogg")));
    const auto back = fixtures::Decode(player + QStringLiteral("/song.ogg"));
    EXPECT_TRUE(back.tags.contains(QStringLiteral("title=Title")));
    EXPECT_FALSE(back.hasTag(QStringLiteral("image")));
    EXPECT_NEAR(back.seconds(), 1.0, 0.05);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form.log().lines().filter(QStringLiteral("Stream warning: the cover picture cannot be read")).size(), 1);
}

// The space foreseen for a transcode against what the encoder really writes, for mono and
// stereo at the rates players take, short and long, with sound about as hard to compress
// as music: never less, and for a long file not far above (a forecast for stereo at 44.1
// kHz would be several times what mono at 16 kHz takes).
TEST_F(GstRunTest, ForeseenSpaceCoversWhatTheEncoderWrites)
{
    for (const int position : {0, 10, 50}) {
        form.Run().jobFactory().setQualityPosition(position);
        for (const int channels : {1, 2}) {
            for (const int rate : {16000, 22050, 44100, 48000}) {
                for (const double seconds : {3.0, 90.0}) {
                    if (position != 10 && seconds > 3)
                        continue;  // the long files at the usual quality only
                    ToneSpec spec(Format::Wav, seconds, rate, channels);
                    spec.pink = true;
                    const QString name = QStringLiteral("pink-%1-%2-%3-%4").arg(position).arg(channels).arg(rate).arg(seconds);
                    const QString source = Tone(name + QStringLiteral(".wav"), spec);
                    ASSERT_TRUE(Convert(source, name + QStringLiteral(".ogg"))) << name.toStdString();
                    const std::uint64_t written = FileSizeOf(player + '/' + name + QStringLiteral(".ogg"));
                    const std::uint64_t foreseen = media::PredictedTranscodeBytes(seconds, channels, rate, position);
                    EXPECT_LE(written, foreseen) << name.toStdString();
                    if (seconds > 60) {
                        EXPECT_LT(foreseen - 64 * 1024, 2 * written) << name.toStdString() << " written " << written;
                    }
                    QFile::remove(source);
                    QFile::remove(player + '/' + name + QStringLiteral(".ogg"));
                }
            }
        }
    }
    form.Run().jobFactory().setQualityPosition(10);
}

TEST_F(GstRunTest, ExistingFinalFileIsLeftAlone)
{
    const QString source = Tone(QStringLiteral("a.wav"), {Format::Wav, 0.5});
    const QString final = player + QStringLiteral("/a.ogg");
    WriteFile(final, "keep me");
    EXPECT_FALSE(Convert(source, QStringLiteral("a.ogg")));
    EXPECT_EQ(failure, TransferFailure::AlreadyOnPlayer);
    EXPECT_EQ(ReadFile(final), QByteArray("keep me"));
    EXPECT_EQ(PlayerFiles(), QStringList{QStringLiteral("a.ogg")}) << "the new result is not left behind";
}

TEST_F(GstRunTest, NothingAtTheTemporaryNameIsWrittenOrFollowed)
{
    // A song of the user's that happens to be called "new_song.ogg", and a link of that
    // name pointing at a file outside the player: both stay as they are.
    const QString source = Tone(QStringLiteral("a.wav"), {Format::Wav, 0.5});
    const QString outside = Path(QStringLiteral("outside.txt"));
    WriteFile(outside, "not the player's");
    const QString planted = player + QStringLiteral("/new_song.ogg");
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "link" : "file");
        QFile::remove(planted);
        QFile::remove(player + QStringLiteral("/a.ogg"));
        if (asLink)
            ASSERT_TRUE(QFile::link(outside, planted));
        else
            WriteFile(planted, "the user's own song");

        ASSERT_TRUE(Convert(source, QStringLiteral("a.ogg")));

        EXPECT_EQ(fixtures::RunTool("ogginfo", {player + QStringLiteral("/a.ogg")}), 0);
        EXPECT_EQ(ReadFile(outside), QByteArray("not the player's"));
        if (asLink)
            EXPECT_TRUE(QFileInfo(planted).isSymLink());
        else
            EXPECT_EQ(ReadFile(planted), QByteArray("the user's own song"));
        EXPECT_EQ(PlayerFiles().size(), 2) << PlayerFiles().join(' ').toStdString();
        const QStringList named = form.log().lines().filter(QStringLiteral("Converting to temporary file name "));
        ASSERT_FALSE(named.isEmpty());
        EXPECT_TRUE(named.last().startsWith(QStringLiteral("Converting to temporary file name ") + player + QStringLiteral("/.new_song-")));
    }
}

TEST_F(GstRunTest, InputsThatDoNotDecodeAreRefusedWithTheirReason)
{
    const QString text = Path(QStringLiteral("notes.mp3"));
    WriteFile(text, QByteArray("plain text, not audio\n").repeated(100));
    const QString empty = Path(QStringLiteral("empty.mp3"));
    WriteFile(empty, {});
    const QString folder = Path(QStringLiteral("folder.mp3"));
    QDir().mkpath(folder);
    const QString fifo = Path(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString noSamples = Tone(QStringLiteral("short.wav"), {Format::Wav, 0.1});
    {
        QByteArray header = ReadFile(noSamples).left(44);  // keep only the RIFF header
        header.replace(40, 4, QByteArray(4, '\0'));        // with an empty data chunk
        WriteFile(noSamples, header);
    }
    for (const QString& source : {text, empty, folder, fifo, noSamples, Path(QStringLiteral("gone.mp3"))}) {
        SCOPED_TRACE(source.toStdString());
        messages.clear();
        EXPECT_FALSE(Convert(source, QStringLiteral("out.ogg")));
        // A file that is not there cannot be read: that is no matter of decoders. A file
        // named like a kind that decodes here is a damaged one; a folder or a pipe is no
        // audio at all.
        const bool gone = source.endsWith(QLatin1String("gone.mp3"));
        const bool damaged = source == text || source == empty || source == noSamples;
        const TransferFailure expected = gone ? TransferFailure::CouldNotRead
            : damaged                        ? TransferFailure::Damaged
                                             : TransferFailure::NotAudio;
        // The job opens no box: its row and the run's summary tell why.
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(failure, expected);
        EXPECT_TRUE(PlayerFiles().isEmpty());
    }
}

TEST_F(GstRunTest, DamagedMp3StillGivesValidOggOfWhatDecodes)
{
    const QByteArray whole = ReadFile(Tone(QStringLiteral("whole.mp3"), {Format::Mp3, 3.0}));
    QByteArray damaged = whole;
    for (int i = damaged.size() / 3; i < damaged.size() / 2; ++i)
        damaged[i] = char((i * 7919) & 0xFF);
    const QString truncated = Path(QStringLiteral("truncated.mp3"));
    const QString broken = Path(QStringLiteral("damaged.mp3"));
    WriteFile(truncated, whole.left(whole.size() * 2 / 3));
    WriteFile(broken, damaged);
    for (const QString& source : {truncated, broken}) {
        SCOPED_TRACE(source.toStdString());
        ASSERT_TRUE(Convert(source, QStringLiteral("out.ogg")));
        EXPECT_EQ(fixtures::RunTool("ogginfo", {player + QStringLiteral("/out.ogg")}), 0);
        QFile::remove(player + QStringLiteral("/out.ogg"));
    }
}

TEST_F(GstRunTest, AwkwardNamesOnBothSides)
{
    const QString tone = Tone(QStringLiteral("tone.wav"), {Format::Wav, 0.3});
    const QString folder = Path(QStringLiteral("-my \"player\" ! ünï"));
    QDir().mkpath(folder);
    for (const char* name : {"with space.wav", "it's \"quoted\".wav", "bang!.wav", "-dash.wav", "Mädchen ♫.wav"}) {
        SCOPED_TRACE(name);
        const QString source = Path(QString::fromUtf8(name));
        ASSERT_TRUE(QFile::copy(tone, source));
        const QString finalName = QString::fromUtf8(name) + QStringLiteral(".ogg");
        ASSERT_TRUE(Convert(source, finalName, folder));
        EXPECT_EQ(fixtures::RunTool("ogginfo", {folder + '/' + finalName}), 0);
    }
}

TEST_F(GstRunTest, UnwritableDestinationsFailAndLeaveNothing)
{
    const QString source = Tone(QStringLiteral("a.wav"), {Format::Wav, 0.5});
    const QString missing = Path(QStringLiteral("unplugged"));
    EXPECT_FALSE(Convert(source, QStringLiteral("a.ogg"), missing));
    EXPECT_EQ(failure, TransferFailure::PlayerRemoved);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(form.log().lines().contains(QStringLiteral("This file could not be converted")));

    if (::geteuid() == 0)
        return;  // root writes anywhere; the mounted cases below cover it
    const QString locked = Path(QStringLiteral("locked"));
    QDir().mkpath(locked);
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    EXPECT_FALSE(Convert(source, QStringLiteral("a.ogg"), locked));
    EXPECT_TRUE(QDir(locked).isEmpty());
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(GstRunTest, ReadOnlyAndFullPlayersFailAndLeaveNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString ro = Path(QStringLiteral("ro"));
    const QString full = Path(QStringLiteral("full"));
    const ScopedTmpfs roMount(ro, "size=1m", true);
    const ScopedTmpfs fullMount(full, "size=1m");
    if (!roMount.mounted() || !fullMount.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    ToneSpec noise{Format::Wav, 30.0};
    noise.noise = true;
    const QString source = Tone(QStringLiteral("noise.wav"), noise);
    form.qualitySlider()->setValue(100);
    EXPECT_FALSE(Convert(source, QStringLiteral("a.ogg"), ro));
    EXPECT_EQ(failure, TransferFailure::PlayerReadOnly);
    EXPECT_FALSE(Convert(source, QStringLiteral("a.ogg"), full));
    EXPECT_EQ(failure, TransferFailure::PlayerFull);
    EXPECT_TRUE(QDir(ro).isEmpty());
    EXPECT_TRUE(QDir(full).isEmpty()) << "the partial file is removed";
}

TEST_F(GstRunTest, PlayerPulledOutDuringATranscode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString stick = Path(QStringLiteral("stick"));
    const ScopedTmpfs mount(stick, "size=8m");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    const QString source = Tone(QStringLiteral("long.wav"), {Format::Wav, 20.0});
    // Detached once the output is being written, as when the cable is pulled.
    QTimer pull;
    bool pulled = false;
    QObject::connect(&pull, &QTimer::timeout, [&] {
        if (!pulled && !PlayerFiles(stick).isEmpty())
            pulled = ::umount2(QFile::encodeName(stick).constData(), MNT_DETACH) == 0;
    });
    pull.start(2);
    EXPECT_FALSE(Convert(source, QStringLiteral("long.ogg"), stick));
    EXPECT_TRUE(pulled);
    EXPECT_EQ(failure, TransferFailure::PlayerRemoved);
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_TRUE(QDir(stick).isEmpty());
}

TEST_F(GstRunTest, UnreadableSourceIsReportedSoAndKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to take another user's file-system identity";
    const QString source = Tone(QStringLiteral("locked.wav"), {Format::Wav, 0.5});
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(source).constData(), 0);
    // This thread checks files as nobody from here on, so the mode of the file applies.
    ::setfsuid(65534);
    const int probe = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    if (probe >= 0) {
        ::close(probe);
        ::setfsuid(0);
        GTEST_SKIP() << "this file system lets another identity read a file of mode 0";
    }
    const bool ok = Convert(source, QStringLiteral("locked.ogg"), Path(QStringLiteral("open")));
    ::setfsuid(0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(failure, TransferFailure::CouldNotRead);
    EXPECT_TRUE(messages.isEmpty()) << "no decoder box for a file that cannot be read";
    EXPECT_EQ(ReadFile(source).left(4), QByteArray("RIFF"));
}

TEST_F(GstRunTest, PlayEndsWhenStopped)
{
    const QString source = Tone(QStringLiteral("play.mp3"), {Format::Mp3, 0.5});
    media::PlayJob play(source, form.Run().jobFactory().mediaRuntime(), form.log());
    const testjobs::PlayEnd end = testjobs::RunPlay(play);
    ASSERT_TRUE(end.ended);
    EXPECT_FALSE(end.endedInsideStart);
    EXPECT_EQ(end.audible, std::optional<bool>(true)) << "the tests' sink stands for a device";
    EXPECT_FALSE(end.refused);
    EXPECT_EQ(end.failure, TransferFailure::None);
    EXPECT_TRUE(messages.isEmpty()) << "the job opens no box itself";
    const QStringList log = form.log().lines();
    EXPECT_FALSE(log.contains(QStringLiteral("Remove last filter from graph and replace with Ogg writer")));
    EXPECT_TRUE(log.contains(QStringLiteral("Completed, File Size is: 0 KiB.")));
    EXPECT_EQ(log.last(), QStringLiteral("Done."));
    EXPECT_TRUE(PlayerFiles().isEmpty());
}

// Play has no row to tell why it failed: every refusal is reported with a reason whose
// text names the file, and nothing is left on the player.
TEST_F(GstRunTest, PlayOfAFileThatCannotPlaySaysWhy)
{
    const QString damaged = Path(QStringLiteral("damaged.mp3"));
    WriteFile(damaged, QByteArray("\xff\xfb garbage where frames should be ").repeated(200));
    const QString notAudio = Path(QStringLiteral("folder.mp3"));
    QDir().mkpath(notAudio);
    const QString unreadable = Path(QStringLiteral("locked.mp3"));
    WriteFile(unreadable, ReadFile(Tone(QStringLiteral("good.mp3"), {Format::Mp3, 0.3})));
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
    const bool root = ::geteuid() == 0;  // root reads it anyway, and plays it
    const struct {
        QString source;
        QString box;
        TransferFailure failure;
    } cases[] = {
        {damaged, QStringLiteral(": Damaged or unreadable file."), TransferFailure::Damaged},
        {notAudio, QStringLiteral(": There is no decoder installed for this kind of file in your system."),
         TransferFailure::NotAudio},
        {unreadable, QStringLiteral(": Could not be read."), TransferFailure::CouldNotRead},
        {Path(QStringLiteral("gone.mp3")), QStringLiteral(": Could not be read."), TransferFailure::CouldNotRead},
    };
    for (const auto& c : cases) {
        if (root && c.source == unreadable)
            continue;
        SCOPED_TRACE(c.source.toStdString());
        media::PlayJob play(c.source, form.Run().jobFactory().mediaRuntime(), form.log());
        const testjobs::PlayEnd end = testjobs::RunPlay(play);
        ASSERT_TRUE(end.ended);
        EXPECT_FALSE(end.audible) << "it never played";
        ASSERT_EQ(end.refused, std::optional<TransferFailure>(c.failure));
        EXPECT_EQ(end.failure, c.failure);
        EXPECT_EQ(media::RefusalText(c.source, *end.refused), Isolated(c.source) + c.box);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(PlayerFiles().isEmpty());
    }
}

TEST_F(GstRunTest, ProgressShowsTheShareOfTheSourceEncodedAsItRises)
{
    // Noise at the highest quality: long enough to take over a second to encode on a fast
    // machine, so that the progress tick comes round several times.
    ToneSpec spec{Format::Wav, 150.0};
    spec.noise = true;
    const QString source = Tone(QStringLiteral("long.wav"), spec);
    form.qualitySlider()->setValue(100);
    struct Seen {
        MediaRunProgress progress;
        QString row, status;
    };
    std::vector<Seen> seen;
    onStart = [&](media::MediaJob& started) {
        // The row shows the figure of the job that reported.
        started.setProgressListener(
            [&seen, &started] { seen.push_back({started.progress(), started.figure(), started.statusLine()}); });
    };
    const bool ok = Convert(source, QStringLiteral("long.ogg"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(job->progress().running) << "nothing runs after the run";

    // "<n>K <p>%" in the row; the status line keeps its text and ends with the same share.
    const QRegularExpression row(QStringLiteral("^([\\d,]+)K (\\d+)%$"));
    const QString statusStart = UiText[15] + Isolated(QStringLiteral("long.wav")) + QStringLiteral("... ");
    // Until the stream first answers where it stands (a moment after it starts, longer on a
    // busy machine) a report knows no share yet: the row shows the size alone.
    std::size_t first = 0;
    for (; first < seen.size() && !(seen[first].progress.duration && seen[first].progress.position); ++first)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[\\d,]+K$")).match(seen[first].row).hasMatch())
            << seen[first].row.toStdString();
    ASSERT_GE(seen.size() - first, 3u) << "updates at least four times a second";
    int last = -1;
    int below90 = 0;
    for (std::size_t i = first; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        ASSERT_TRUE(s.progress.running);
        ASSERT_TRUE(s.progress.duration && s.progress.position)
            << "report " << i << " of " << seen.size() << ": once known, the share stays known";
        EXPECT_NEAR(*s.progress.duration, 150.0, 0.1);
        const auto m = row.match(s.row);
        ASSERT_TRUE(m.hasMatch()) << s.row.toStdString();
        const int percent = m.captured(2).toInt();
        EXPECT_GE(percent, last) << "the share never goes back";
        last = percent;
        below90 += percent < 90 ? 1 : 0;
        EXPECT_EQ(s.status, statusStart + m.captured(1) + QStringLiteral("K done... ") + m.captured(2) + QStringLiteral("%"));
    }
    EXPECT_GE(below90, 1) << "the share was shown while the file was under way";
    EXPECT_GE(last, 98) << "the last figure is that of the whole file";
    EXPECT_TRUE(seen.back().status.endsWith(QString::number(last) + QStringLiteral("%")))
        << "the last status line has the whole file's figure";
    EXPECT_NEAR(fixtures::Decode(player + QStringLiteral("/long.ogg")).seconds(), 150.0, 0.1);
}

TEST_F(GstRunTest, StopWhileTheFileIsCheckedKeepsTheStreamFromStarting)
{
    const QString source = Tone(QStringLiteral("big.wav"), {Format::Wav, 60.0});
    LogCapture log{form.log()};
    // Stopped as soon as the decode check has begun.
    bool stoppedDuringCheck = false;
    QTimer watch;
    watch.setInterval(1);
    onStart = [&](media::MediaJob& started) {
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!log.lines().contains(QStringLiteral("Ask DirectShow to build graph for ") + source))
                return;
            watch.stop();
            stoppedDuringCheck = !log.lines().contains(QStringLiteral("Graph HResult (0=OK): 0x00000000"));
            started.stop();
        });
        watch.start();
    };
    EXPECT_FALSE(Convert(source, QStringLiteral("big.ogg")));
    onStart = nullptr;
    EXPECT_TRUE(stoppedDuringCheck);
    EXPECT_EQ(failure, TransferFailure::Stopped);
    EXPECT_FALSE(log.lines().contains(QStringLiteral("Run DirectShow graph...")));
    EXPECT_TRUE(PlayerFiles().isEmpty()) << "neither the run's own file nor the final one";
    EXPECT_TRUE(messages.isEmpty());
    // The next run is not stopped by it.
    EXPECT_TRUE(Convert(Tone(QStringLiteral("short.wav"), {Format::Wav, 0.5}), QStringLiteral("short.ogg")));
}

}  // namespace
