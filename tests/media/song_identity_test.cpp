// Which files are the same song, through the real transfer run and GStreamer: different
// music under one name is never skipped or replaced (tagged or not, in one drop or two,
// with its lyrics), the same song in any format or under any name writes nothing when it
// is dropped again, also after a restart, a song deleted from the player arrives again,
// and every transcode records its source.
#include "gst_fixtures.h"

#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "core/MessageBox.h"
#include "media/MediaRun.h"
#include "media/SongInfo.h"
#include "media/SourceRecord.h"
#include "platform/NativePath.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "transfer/TransferRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using fixtures::Format;

// A file of the library: a tone (at its own pitch, so other pitches are other music), or
// lyrics when 'words' is set, or a byte copy of an earlier file when 'copyOf' is set.
struct Source {
    const char* path;
    Format format = Format::Wav;
    double seconds = 0;
    double freq = 440;
    const char* title = nullptr;
    const char* artist = nullptr;
    const char* album = nullptr;
    const char* words = nullptr;
    const char* copyOf = nullptr;
};

struct Step {
    std::vector<const char*> drop;  // paths of the library
    const char* summary;
    bool restart = false;  // a new window first: nothing is remembered
    const char* removeFirst = nullptr;  // a file the user deletes from the player first
};

struct Case {
    const char* why;
    std::vector<Source> sources;
    std::vector<Step> steps;
    // What the player holds at the end: each name with the source it came from.
    std::vector<std::pair<const char*, const char*>> player;
};

Source Tone(const char* path, Format format, double seconds, double freq, const char* title = nullptr,
            const char* artist = nullptr, const char* album = nullptr)
{
    Source s{path};
    s.format = format;
    s.seconds = seconds;
    s.freq = freq;
    s.title = title;
    s.artist = artist;
    s.album = album;
    return s;
}

Source Words(const char* path, const char* words)
{
    Source s{path};
    s.words = words;
    return s;
}

Source CopyOf(const char* path, const char* of)
{
    Source s{path};
    s.copyOf = of;
    return s;
}

class SongIdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TUNEWELL_JOBS", "2");
        previous = setMessageHandler([this](const QString& text) { boxes << text; });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        form.reset();
        setMessageHandler(previous);
        qunsetenv("TUNEWELL_JOBS");
    }
    void start(const QString& player)
    {
        form.reset();
        form = std::make_unique<TVornicForm>();
        drives.plug('E', player);
        form->Watcher().ActivatePlayerDrive('E');
    }
    void make(const QString& music, const Source& s)
    {
        const QString path = music + '/' + s.path;
        QDir().mkpath(QFileInfo(path).path());
        if (s.words) {
            WriteFile(path, s.words);
        } else if (s.copyOf) {
            ASSERT_TRUE(QFile::copy(music + '/' + s.copyOf, path)) << s.path;
        } else {
            fixtures::ToneSpec spec{s.format, s.seconds, s.format == Format::Opus ? 48000 : 44100};
            spec.freq = s.freq;
            spec.title = QString::fromUtf8(s.title);
            spec.artist = QString::fromUtf8(s.artist);
            if (s.album)
                spec.gstTags << QStringLiteral("album=") + QString::fromUtf8(s.album);
            ASSERT_TRUE(fixtures::MakeTone(path, spec)) << s.path;
        }
    }
    QString dropAndWait(const QStringList& paths)
    {
        QSignalSpy ended(&form->Run(), &TransferRun::finished);
        emit form->filesDropped(paths);
        if (ended.isEmpty() && !ended.wait(120000))
            return QStringLiteral("<the pass did not end>");
        return ended.last().at(0).value<TransferOutcome>().summary;
    }
    static QMap<QString, QString> snapshot(const QString& player)
    {
        QMap<QString, QString> out;
        for (const QFileInfo& info : QDir(player).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (info.fileName() != QLatin1String("convert.dat"))
                out.insert(info.fileName(), QString::number(info.size()) + ' ' + info.lastModified().toString(Qt::ISODateWithMs));
        return out;
    }

    QTemporaryDir dir;
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form;
    QStringList boxes;
    MessageHandler previous;
};

TEST_F(SongIdentityTest, DifferentSongsAreAlwaysKeptAndTheSameSongIsNeverWrittenTwice)
{
    const std::vector<Case> cases = {
        {"untagged rips of one name, different music within 3 %, one drop, with lyrics",
         {Tone("A/Track01.wav", Format::Wav, 8.0, 300), Words("A/Track01.lrc", "[00:00.00]A\n"),
          Tone("B/Track01.wav", Format::Wav, 8.2, 500), Words("B/Track01.lrc", "[00:00.00]B\n")},
         {{{"A/Track01.wav", "A/Track01.lrc", "B/Track01.wav", "B/Track01.lrc"}, "4 files on the player"}},
         {{"Track01.ogg", "A/Track01.wav"}, {"Track01.lrc", "A/Track01.lrc"},
          {"Track01 (2).ogg", "B/Track01.wav"}, {"Track01 (2).lrc", "B/Track01.lrc"}}},
        {"the same rips in two drops: the second keeps its lyrics beside its own song",
         {Tone("A/x.wav", Format::Wav, 8.0, 300), Words("A/x.lrc", "[00:00.00]A\n"),
          Tone("B/x.wav", Format::Wav, 8.2, 500), Words("B/x.lrc", "[00:00.00]B\n")},
         {{{"A/x.wav", "A/x.lrc"}, "2 files on the player"}, {{"B/x.wav", "B/x.lrc"}, "2 files on the player"}},
         {{"x.ogg", "A/x.wav"}, {"x.lrc", "A/x.lrc"}, {"x (2).ogg", "B/x.wav"}, {"x (2).lrc", "B/x.lrc"}}},
        {"two untagged Ogg takes, the newer one different: nothing is replaced",
         {Tone("A/Track01.ogg", Format::Ogg, 8.0, 300), Tone("B/Track01.ogg", Format::Ogg, 8.2, 500)},
         {{{"A/Track01.ogg"}, "1 file on the player"}, {{"B/Track01.ogg"}, "1 file on the player"}},
         {{"Track01.ogg", "A/Track01.ogg"}, {"Track01 (2).ogg", "B/Track01.ogg"}}},
        {"a studio and a live take with the same tags",
         {Tone("Studio/Song.flac", Format::Flac, 12.0, 300, "Song", "Band", "Album"),
          Tone("Live/Song.flac", Format::Flac, 12.3, 310, "Song", "Band", "Album")},
         {{{"Studio/Song.flac", "Live/Song.flac"}, "2 files on the player"}},
         {{"Song.flac.ogg", "Studio/Song.flac"}, {"Song.flac (2).ogg", "Live/Song.flac"}}},
        {"a tagged M4A album dropped twice, and again after a restart",
         {Tone("Album/01 Tide.m4a", Format::M4a, 3.0, 300, "Tide", "Band", "Album"),
          Tone("Album/02 Ebb.m4a", Format::M4a, 3.0, 400, "Ebb", "Band", "Album"),
          Tone("Album/03 Tidewater.m4a", Format::M4a, 3.0, 500, "Tidewater", "Band", "Album")},
         {{{"Album/01 Tide.m4a", "Album/02 Ebb.m4a", "Album/03 Tidewater.m4a"}, "3 files on the player"},
          {{"Album/01 Tide.m4a", "Album/02 Ebb.m4a", "Album/03 Tidewater.m4a"}, "3 files already there"},
          {{"Album/01 Tide.m4a", "Album/02 Ebb.m4a", "Album/03 Tidewater.m4a"}, "3 files already there", true}},
         {{"01 Tide.m4a.ogg", "Album/01 Tide.m4a"}, {"02 Ebb.m4a.ogg", "Album/02 Ebb.m4a"},
          {"03 Tidewater.m4a.ogg", "Album/03 Tidewater.m4a"}}},
        {"one tagged song as MP3 and as FLAC, its lyrics beside the FLAC",
         {Tone("mp3/Same.mp3", Format::Mp3, 6.0, 300, "Same", "Band", "Album"),
          Tone("flac/Same.flac", Format::Flac, 6.0, 300, "Same", "Band", "Album"), Words("flac/Same.lrc", "[00:00.00]S\n")},
         {{{"mp3/Same.mp3"}, "1 file on the player"}, {{"flac/Same.flac", "flac/Same.lrc"}, "1 file on the player, 1 already there"}},
         {{"Same.ogg", "mp3/Same.mp3"}, {"Same.lrc", "flac/Same.lrc"}}},
        {"the same source under another name and folder, and an Opus file",
         {Tone("A/one.mp3", Format::Mp3, 4.0, 300), CopyOf("B/other name.mp3", "A/one.mp3"),
          Tone("A/calm.opus", Format::Opus, 4.0, 600)},
         {{{"A/one.mp3", "A/calm.opus"}, "2 files on the player"}, {{"B/other name.mp3"}, "1 file already there", true}},
         {{"one.ogg", "A/one.mp3"}, {"calm.opus.ogg", "A/calm.opus"}}},
        {"a song deleted from the player between two drops arrives again",
         {Tone("A/gone.wav", Format::Wav, 3.0, 300), Tone("A/kept.wav", Format::Wav, 3.0, 400)},
         {{{"A/gone.wav", "A/kept.wav"}, "2 files on the player"},
          {{"A/gone.wav", "A/kept.wav"}, "1 file on the player, 1 already there", false, "gone.ogg"}},
         {{"gone.ogg", "A/gone.wav"}, {"kept.ogg", "A/kept.wav"}}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& test = cases[c];
        SCOPED_TRACE(test.why);
        const QString music = dir.filePath(QStringLiteral("music%1").arg(c));
        const QString player = dir.filePath(QStringLiteral("player%1").arg(c));
        QDir().mkpath(player);
        WriteFile(player + "/convert.dat", "");
        for (const Source& s : test.sources)
            make(music, s);
        if (testing::Test::HasFatalFailure())
            return;
        start(player);
        QStringList everything;
        for (const Step& step : test.steps) {
            if (step.restart)
                start(player);
            if (step.removeFirst) {
                ASSERT_TRUE(QFile::remove(player + '/' + step.removeFirst));
            }
            QStringList paths;
            for (const char* p : step.drop)
                paths << music + '/' + p;
            everything << paths;
            LogCapture log;
            EXPECT_EQ(dropAndWait(paths).toStdString(), step.summary) << log.lines().join("\n").toStdString();
        }
        QStringList names;
        for (const auto& [name, from] : test.player) {
            names << name;
            const QString there = player + '/' + name, source = music + '/' + from;
            if (QString(from).endsWith(".lrc") || QString(from).endsWith(".ogg")) {
                EXPECT_EQ(ReadFile(there), ReadFile(source)) << name << " is not the copy of " << from;
                continue;
            }
            // A transcode records its source: that is how it is known again.
            const auto song = media::ReadOggSongInfo(there);
            ASSERT_TRUE(song) << name;
            EXPECT_EQ(song->record, media::SourceRecord(NativePath(source))) << name << " is not made from " << from;
            EXPECT_FALSE(song->record.isEmpty());
        }
        names.sort();
        EXPECT_EQ(snapshot(player).keys(), names);

        // Everything dropped again after a restart writes nothing.
        const auto before = snapshot(player);
        start(player);
        everything.removeDuplicates();
        LogCapture log;
        const QString summary = dropAndWait(everything);
        EXPECT_TRUE(summary.endsWith("already there") && !summary.contains("on the player")) << summary.toStdString();
        EXPECT_EQ(log.lines().filter("Run DirectShow graph").size(), 0);
        EXPECT_EQ(snapshot(player), before);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    }
}

}  // namespace
