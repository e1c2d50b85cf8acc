// Which files are the same song, through the real transfer run and GStreamer: different
// music under one name is never skipped or replaced (tagged or not, in one drop or two,
// with its lyrics), the same song in any format or under any name writes nothing when it
// is dropped again, also after a restart, a song deleted from the player arrives again,
// and every transcode records its source.
#include "gst_fixtures.h"

#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "app/MessageBox.h"
#include "media/MediaRun.h"
#include "media/SongInfo.h"
#include "media/SourceRecord.h"
#include "media/SourceTags.h"
#include "platform/NativePath.h"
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
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using fixtures::Format;

// A file of the library: a tone (at its own pitch, so other pitches are other music), or
// lyrics when 'words' is set, or a byte copy of an earlier file when 'copyOf' is set.
struct Source {
    // The only member without a default: naming a path alone gives a valid Source, and the helpers
    // below then set just what their kind of file needs.
    const char* path;
    Format format = Format::Wav;
    double seconds = 0;
    double freq = 440;
    const char* title = nullptr;
    const char* artist = nullptr;
    const char* album = nullptr;
    // make() looks at 'words' first, then at 'copyOf', and makes a tone when both are null, so a
    // source should set one of the two at most.
    const char* words = nullptr;
    const char* copyOf = nullptr;
};

// run() takes the parts of a step in a fixed order: the restart, the file removed from the player,
// the 'before' hook, then the drop. The hook therefore finds the player as the earlier steps left
// it, less the removed file, and a restarted window is already up when the folders change.
struct Step {
    std::vector<const char*> drop;  // paths of the library
    // Compared word for word with the summary the pass ends with, so singular and plural and the
    // order of the counts matter.
    const char* summary;
    bool restart = false;  // a new window first: nothing is remembered
    const char* removeFirst = nullptr;  // a file the user deletes from the player first
    // What the user does first, with the library's and the player's folders.
    std::function<void(const QString& music, const QString& player)> before = nullptr;
};

// One scenario, run by SongIdentityTest::run() in folders of its own. The sources are made in the
// order listed, all before the first step, so a copy must come after the file it copies.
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
    // Only the path is given here; 'words' and 'copyOf' stay null, which is what makes make() take
    // its tone branch.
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

// The modification time is set explicitly so that a file is clearly newer or older than the song
// on the player, however fast the test runs. QFile can set a time only on an open file, and
// ReadWrite, unlike WriteOnly, opens it without emptying it. A failed ASSERT here leaves only this
// helper; run() looks for it after the hook.
void SetModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime)) << path.toStdString();
}

// What the user does between two drops (Step::before).
// A cut of a song on the player, made by a stream copy (its comments, and so its record,
// kept), put in the library with its modification time 'ageSeconds' in the past.
auto CutOf(const char* onPlayer, const char* to, double seconds, qint64 ageSeconds)
{
    // The hook runs long after CutOf has returned, so it captures by value; the char pointers stay
    // good because the cases pass string literals. The time is set last, since writing the cut
    // would overwrite it. A negative age lies in the future: -3600 makes the file an hour newer
    // than now, 365 * 86400 a year older.
    return [=](const QString& music, const QString& player) {
        const QString path = music + '/' + to;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(fixtures::CutOgg(player + '/' + onPlayer, path, seconds)) << to;
        SetModified(path, QDateTime::currentDateTime().addSecs(-ageSeconds));
    };
}

// A song copied back from the player with one of its tags edited (its record kept).
auto EditedCopyOf(const char* onPlayer, const char* to, const char* tag, const char* value)
{
    // The copy has the length and the record of the song on the player and differs in one tag, so
    // neither the record nor the length can tell the two apart. Its time is set after the edit,
    // which itself writes the file, to an hour ahead, so that it counts as the newer one.
    return [=](const QString& music, const QString& player) {
        const QString path = music + '/' + to;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::copy(player + '/' + onPlayer, path)) << to;
        ASSERT_TRUE(fixtures::SetVorbisComment(path, QString::fromUtf8(tag), QString::fromUtf8(value))) << to;
        SetModified(path, QDateTime::currentDateTime().addSecs(3600));
    };
}

auto Rewrite(const char* path, const char* words)
{
    // Changes the library's file, not the player's. run() compares with the library at the end, so
    // a case that uses this passes only if the new words have reached the player.
    return [=](const QString& music, const QString&) { WriteFile(music + '/' + path, words); };
}

auto RenameOnPlayer(const char* from, const char* to)
{
    // Renames the song behind the window's back. Used with a restart, it leaves the program
    // nothing but the file itself to know the song by, as its name no longer matches its source.
    return [=](const QString&, const QString& player) { ASSERT_TRUE(QFile::rename(player + '/' + from, player + '/' + to)); };
}

// Each test works with one window at a time on the fake drive E. run() drives the table cases:
// make() fills the library, start() opens a window on the player's folder, dropAndWait() takes a
// pass to its end, and snapshot() tells what the player holds. Message boxes are collected in
// 'boxes' over all windows of a test, and since run() expects none, a box in one case also shows
// in the cases after it.
class SongIdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before start() makes the first window, and taken back in TearDown() only after the
        // last one is gone, so each window of the test lives under the same setting.
        qputenv("TUNEWELL_JOBS", "2");
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The window goes first: its message box handler writes to 'boxes', which is declared
        // after 'form' and would otherwise be destroyed before it.
        form.reset();
        qunsetenv("TUNEWELL_JOBS");
    }
    // Stands for a restart of the program: whatever the old window remembered goes with it, while
    // the player's folder stays as it is. The handler and the drive have to be set up again each
    // time, as they belong to the new window's session.
    void start(const QString& player)
    {
        // Without this reset the new window would be built while the old one still lives, since an
        // assignment destroys the old object only after the new one has been made.
        form.reset();
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([this](const QString& text) { boxes << text; });
        drives.plug('E', player);
        form->Watcher().ActivatePlayerDrive('E');
    }
    // An ASSERT that fails in here returns from make() alone, so callers check HasFatalFailure()
    // before they go on with an incomplete library.
    void make(const QString& music, const Source& s)
    {
        const QString path = music + '/' + s.path;
        QDir().mkpath(QFileInfo(path).path());
        if (s.words) {
            WriteFile(path, s.words);
        } else if (s.copyOf) {
            // QFile::copy neither makes a missing source nor overwrites an existing file: the
            // original must have been made earlier, and each path may be used once.
            ASSERT_TRUE(QFile::copy(music + '/' + s.copyOf, path)) << s.path;
        } else {
            // Opus works at 48 kHz and has no 44.1 kHz mode, so its tones are made at 48000; the
            // other formats use the CD rate.
            fixtures::ToneSpec spec{s.format, s.seconds, s.format == Format::Opus ? 48000 : 44100};
            spec.freq = s.freq;
            // fromUtf8 turns a null pointer into a null string, so an untagged source needs no
            // check here.
            spec.title = QString::fromUtf8(s.title);
            spec.artist = QString::fromUtf8(s.artist);
            // The album is pasted behind a prefix, so a null one must be left out: it would
            // otherwise yield "album=", a tag with an empty value, instead of no tag.
            if (s.album)
                spec.gstTags << QStringLiteral("album=") + QString::fromUtf8(s.album);
            ASSERT_TRUE(fixtures::MakeTone(path, spec)) << s.path;
        }
    }
    QString dropAndWait(const QStringList& paths)
    {
        // The spy has to exist before the drop, because a pass may end while the signal is still
        // being delivered. wait() only sees signals that come after it is called, so the spy is
        // looked at first; waiting straight away would then time out.
        QSignalSpy ended(&form->Run(), &TransferRun::finished);
        emit form->filesDropped(paths);
        // ASSERT cannot be used in a function that returns a value. The text returned instead
        // equals no expected summary, so the caller's comparison fails and shows what happened.
        if (ended.isEmpty() && !ended.wait(120000))
            return QStringLiteral("<the pass did not end>");
        return ended.last().at(0).value<TransferOutcome>().summary;
    }
    // Maps each file name to its size and its modification time in milliseconds, so two equal
    // snapshots mean that no file came, went or was written anew. Hidden and system files are
    // listed too, which brings leftover temporary files to light. The player's own convert.dat is
    // put there by the tests and left out.
    static QMap<QString, QString> snapshot(const QString& player)
    {
        QMap<QString, QString> out;
        for (const QFileInfo& info : QDir(player).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (info.fileName() != QLatin1String("convert.dat"))
                out.insert(info.fileName(), QString::number(info.size()) + ' ' + info.lastModified().toString(Qt::ISODateWithMs));
        return out;
    }

    // Makes the case's library and player, takes its steps and checks what the player holds
    // (a transcode by its source's record and its length). 'again': everything dropped
    // again after a restart must then write nothing.
    void run(const Case& test, std::size_t c, bool again)
    {
        SCOPED_TRACE(test.why);
        // The number keeps the cases of one test apart: they share a temporary directory, and a
        // song left by an earlier case would otherwise be found on the player of the next.
        const QString music = dir.filePath(QStringLiteral("music%1").arg(c));
        const QString player = dir.filePath(QStringLiteral("player%1").arg(c));
        QDir().mkpath(player);
        WriteFile(player + "/convert.dat", "");
        for (const Source& s : test.sources)
            make(music, s);
        // A fatal failure in make() ends only that call. Without this check the steps would run on
        // a library with files missing and report misleading differences.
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
            // Called after the restart and the removal. A hook such as CutOf reads a song that an
            // earlier step put on the player, so it cannot serve in a first step.
            if (step.before)
                step.before(music, player);
            if (testing::Test::HasFatalFailure())
                return;
            QStringList paths;
            for (const char* p : step.drop)
                paths << music + '/' + p;
            // Collected over all steps for the drop at the end; a path that several steps use is
            // in here more than once.
            everything << paths;
            // Made anew for each step, after any restart: the log belongs to the current window,
            // and the lines shown on a failure are then those of this drop.
            LogCapture log{form->log()};
            EXPECT_EQ(dropAndWait(paths).toStdString(), step.summary) << log.lines().join("\n").toStdString();
        }
        QStringList names;
        for (const auto& [name, from] : test.player) {
            names << name;
            const QString there = player + '/' + name, source = music + '/' + from;
            // Lyrics and Ogg sources reach the player as byte copies, so they are compared whole.
            // The library's file is read now, after the last step, so lyrics changed by Rewrite
            // must match in their new form.
            if (QString(from).endsWith(".lrc") || QString(from).endsWith(".ogg")) {
                EXPECT_EQ(ReadFile(there), ReadFile(source)) << name << " is not the copy of " << from;
                continue;
            }
            // A transcode records its source: that is how it is known again. Its length
            // is the source's: the song is whole.
            const auto song = media::ReadOggSongInfo(there);
            ASSERT_TRUE(song) << name;
            // The expected record is worked out afresh from the source. Equal records alone would
            // also pass if both were empty, hence the check that follows.
            EXPECT_EQ(song->record, media::SourceRecord(NativePath(source))) << name << " is not made from " << from;
            EXPECT_FALSE(song->record.isEmpty());
            // A cut output could carry the right record, so the length is compared as well. The
            // 0.2 seconds allow for small differences between formats; a source whose tags cannot
            // be read skips this check.
            if (const auto read = media::ReadSourceTags(NativePath(source))) {
                EXPECT_NEAR(song->seconds, read->seconds, 0.2) << name << " is not the whole of " << from;
            }
        }
        // The cases list names in reading order, while a QMap gives its keys sorted. The
        // comparison covers the whole folder, so an extra file fails it just as a missing one
        // does.
        names.sort();
        EXPECT_EQ(snapshot(player).keys(), names);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        if (!again)
            return;

        // Everything dropped again after a restart writes nothing.
        const auto before = snapshot(player);
        // The new window knows nothing of the earlier drops, so it can recognise the songs only by
        // what the player holds.
        start(player);
        // Each path goes in once, so a step that repeated a drop does not hand over the same file
        // twice here.
        everything.removeDuplicates();
        LogCapture log{form->log()};
        const QString summary = dropAndWait(everything);
        // The count differs from case to case, so only the shape is checked. "1 file on the
        // player, 1 already there" has the right ending but fails the second condition, and a
        // summary that ends in "failed" fails the first.
        EXPECT_TRUE(summary.endsWith("already there") && !summary.contains("on the player")) << summary.toStdString();
        // Shows that no transcode ran. Plain copies leave no such line; the snapshot below would
        // show those.
        EXPECT_EQ(log.lines().filter("Run DirectShow graph").size(), 0);
        EXPECT_EQ(snapshot(player), before);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    }

    QTemporaryDir dir;
    // Declared before the window, which is built on it, so that it is destroyed after it.
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form;
    QStringList boxes;
};

TEST_F(SongIdentityTest, DifferentSongsAreAlwaysKeptAndTheSameSongIsNeverWrittenTwice)
{
    // The expected names show the naming rule: Track01.wav becomes Track01.ogg, and the second one
    // Track01 (2).ogg with its lyrics as Track01 (2).lrc. FLAC, M4A and Opus sources keep their
    // ending in the name, so Song.flac gives Song.flac.ogg and then Song.flac (2).ogg. In the case
    // of one song in two formats the lyrics land as Same.lrc beside Same.ogg, the file made from
    // the MP3.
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
        {"the same source twice in one drop: written once, once the first has arrived",
         {Tone("A/twice.mp3", Format::Mp3, 4.0, 300), CopyOf("B/twice again.mp3", "A/twice.mp3")},
         {{{"A/twice.mp3", "B/twice again.mp3"}, "1 file on the player, 1 already there"}},
         {{"twice.ogg", "A/twice.mp3"}}},
        {"a song deleted from the player between two drops arrives again",
         {Tone("A/gone.wav", Format::Wav, 3.0, 300), Tone("A/kept.wav", Format::Wav, 3.0, 400)},
         {{{"A/gone.wav", "A/kept.wav"}, "2 files on the player"},
          {{"A/gone.wav", "A/kept.wav"}, "1 file on the player, 1 already there", false, "gone.ogg"}},
         {{"gone.ogg", "A/gone.wav"}, {"kept.ogg", "A/kept.wav"}}},
    };
    // With 'again' set, each case ends with a restart and a drop of everything it used, which must
    // write nothing.
    for (std::size_t c = 0; c < cases.size(); ++c)
        run(cases[c], c, true);
}

// Files taken from the player and altered still carry the record of the original source, so two
// different songs end up with equal records. The length (1 second against 8) or the title must
// then tell them apart, whichever of the two is newer.
TEST_F(SongIdentityTest, ARecordAloneNeitherReplacesNorSkipsASong)
{
    // The cuts and edits are made by the second step's hook, since they need the song the first
    // step put on the player. They are Ogg files and are therefore expected as byte copies: under
    // their own name where it is free, as with a (ringtone).ogg, or numbered where the song holds
    // it, as with a (2).ogg.
    const std::vector<Case> cases = {
        {"a 1-second stream-copy cut of the song on the player, newer than it: lands beside it",
         {Tone("A/a.mp3", Format::Mp3, 8.0, 300)},
         {{{"A/a.mp3"}, "1 file on the player"},
          {{"B/a (ringtone).ogg"}, "1 file on the player", false, nullptr, CutOf("a.ogg", "B/a (ringtone).ogg", 1.0, -3600)}},
         {{"a.ogg", "A/a.mp3"}, {"a (ringtone).ogg", "B/a (ringtone).ogg"}}},
        {"the same cut, older than the song: not taken for it, after a restart too",
         {Tone("A/a.mp3", Format::Mp3, 8.0, 300)},
         {{{"A/a.mp3"}, "1 file on the player"},
          {{"B/a (ringtone).ogg"}, "1 file on the player", true, nullptr, CutOf("a.ogg", "B/a (ringtone).ogg", 1.0, 365 * 86400)}},
         {{"a.ogg", "A/a.mp3"}, {"a (ringtone).ogg", "B/a (ringtone).ogg"}}},
        {"a newer cut under the song's own name: a numbered name, the song stays",
         {Tone("A/a.mp3", Format::Mp3, 8.0, 300)},
         {{{"A/a.mp3"}, "1 file on the player"}, {{"B/a.ogg"}, "1 file on the player", true, nullptr, CutOf("a.ogg", "B/a.ogg", 1.0, -3600)}},
         {{"a.ogg", "A/a.mp3"}, {"a (2).ogg", "B/a.ogg"}}},
        {"a tagged song copied back with its title edited, newer: another song, the player's stays",
         {Tone("A/t.flac", Format::Flac, 4.0, 300, "Tune", "Band", "Album")},
         {{{"A/t.flac"}, "1 file on the player"},
          {{"B/t.flac.ogg"}, "1 file on the player", true, nullptr, EditedCopyOf("t.flac.ogg", "B/t.flac.ogg", "TITLE", "Tune (live)")}},
         {{"t.flac.ogg", "A/t.flac"}, {"t.flac (2).ogg", "B/t.flac.ogg"}}},
    };
    // The final drop hands over the original and its altered copy together; both have to be found,
    // each as itself, although their records are equal.
    for (std::size_t c = 0; c < cases.size(); ++c)
        run(cases[c], 100 + c, true);
}

// Lyrics are matched to their song by what it is, never by name alone.
TEST_F(SongIdentityTest, LyricsLandBesideTheirOwnSongWhateverItsName)
{
    // A numbered name is chosen so that lyrics never sit beside a stranger's song. In the case
    // with three x.wav files, x.ogg comes from A and x (2).ogg from B, so C's lyrics go to x
    // (3).lrc, the first stem without a song. B's y.lrc likewise becomes y (2).lrc: y.lrc is free,
    // but y.ogg is A's song.
    const std::vector<Case> cases = {
        {"CD 2's corrected lyrics dropped alone, its rip beside them: they replace CD 2's, not beside CD 1's song",
         {Tone("CD1/Track01.mp3", Format::Mp3, 3.0, 300), Tone("CD2/Track01.mp3", Format::Mp3, 3.2, 500),
          Words("CD2/Track01.lrc", "[00:00.00]two, old\n")},
         {{{"CD1/Track01.mp3"}, "1 file on the player"},
          {{"CD2/Track01.mp3", "CD2/Track01.lrc"}, "2 files on the player"},
          {{"CD2/Track01.lrc"}, "1 file on the player", true, nullptr, Rewrite("CD2/Track01.lrc", "[00:00.00]two, new\n")}},
         {{"Track01.ogg", "CD1/Track01.mp3"}, {"Track01 (2).ogg", "CD2/Track01.mp3"}, {"Track01 (2).lrc", "CD2/Track01.lrc"}}},
        {"alone, beside the song on the player under their own stem: its older lyrics are replaced",
         {Tone("A/x.wav", Format::Wav, 3.0, 300), Words("A/x.lrc", "[00:00.00]old\n")},
         {{{"A/x.wav", "A/x.lrc"}, "2 files on the player"},
          {{"A/x.lrc"}, "1 file on the player", false, nullptr, Rewrite("A/x.lrc", "[00:00.00]new\n")}},
         {{"x.ogg", "A/x.wav"}, {"x.lrc", "A/x.lrc"}}},
        {"alone, no song beside them, another song's lyrics at their stem: a numbered name, nothing replaced",
         {Tone("A/x.wav", Format::Wav, 3.0, 300), Words("A/x.lrc", "[00:00.00]A\n"), Words("loose/x.lrc", "[00:00.00]loose\n")},
         {{{"A/x.wav", "A/x.lrc"}, "2 files on the player"}, {{"loose/x.lrc"}, "1 file on the player", true}},
         {{"x.ogg", "A/x.wav"}, {"x.lrc", "A/x.lrc"}, {"x (2).lrc", "loose/x.lrc"}}},
        {"alone, beside a song the player does not hold: never at a stem whose song is another",
         {Tone("A/x.wav", Format::Wav, 3.0, 300), Words("A/x.lrc", "[00:00.00]A\n"), Tone("B/x.wav", Format::Wav, 3.2, 500),
          Tone("C/x.wav", Format::Wav, 3.4, 700), Words("C/x.lrc", "[00:00.00]C\n")},
         {{{"A/x.wav", "A/x.lrc", "B/x.wav"}, "3 files on the player"}, {{"C/x.lrc"}, "1 file on the player", true}},
         {{"x.ogg", "A/x.wav"}, {"x.lrc", "A/x.lrc"}, {"x (2).ogg", "B/x.wav"}, {"x (3).lrc", "C/x.lrc"}}},
        {"alone, beside a song the player does not hold, whose stem has a song but no lyrics: not beside it",
         {Tone("A/y.wav", Format::Wav, 3.0, 300), Tone("B/y.wav", Format::Wav, 3.2, 500), Words("B/y.lrc", "[00:00.00]B\n")},
         {{{"A/y.wav"}, "1 file on the player"}, {{"B/y.lrc"}, "1 file on the player", true}},
         {{"y.ogg", "A/y.wav"}, {"y (2).lrc", "B/y.lrc"}}},
        {"with their song, skipped as already there under a numbered name: they follow it there",
         {Tone("A/x.wav", Format::Wav, 3.0, 300), Tone("B/x.wav", Format::Wav, 3.2, 500), Words("B/x.lrc", "[00:00.00]old\n")},
         {{{"A/x.wav", "B/x.wav", "B/x.lrc"}, "3 files on the player"},
          {{"B/x.wav", "B/x.lrc"}, "1 file on the player, 1 already there", true, nullptr, Rewrite("B/x.lrc", "[00:00.00]new\n")}},
         {{"x.ogg", "A/x.wav"}, {"x (2).ogg", "B/x.wav"}, {"x (2).lrc", "B/x.lrc"}}},
        {"alone, their song renamed on the player between drops: they follow it to its new name",
         {Tone("A/song.wav", Format::Wav, 3.0, 300), Words("A/song.lrc", "[00:00.00]S\n")},
         {{{"A/song.wav"}, "1 file on the player"},
          {{"A/song.lrc"}, "1 file on the player", true, nullptr, RenameOnPlayer("song.ogg", "Best song.ogg")}},
         {{"Best song.ogg", "A/song.wav"}, {"Best song.lrc", "A/song.lrc"}}},
        {"alone, the same lyrics already beside their song under its numbered name: already there",
         {Tone("A/x.wav", Format::Wav, 3.0, 300), Tone("B/x.wav", Format::Wav, 3.2, 500), Words("B/x.lrc", "[00:00.00]B\n")},
         {{{"A/x.wav", "B/x.wav", "B/x.lrc"}, "3 files on the player"}, {{"B/x.lrc"}, "1 file already there", true}},
         {{"x.ogg", "A/x.wav"}, {"x (2).ogg", "B/x.wav"}, {"x (2).lrc", "B/x.lrc"}}},
    };
    // Without 'again' the run ends once the player's files have been compared; the second drops
    // that matter here are steps of the cases themselves.
    for (std::size_t c = 0; c < cases.size(); ++c)
        run(cases[c], 200 + c, false);
}

// A large source's record is worked out beside its transcode and written into the output
// once known: it is whole and right, so the song is known again, under any name, in the
// same drop or after a restart, and its lyrics find it by it.
TEST_F(SongIdentityTest, ALargeSourceRecordedBesideItsTranscodeIsKnownAgain)
{
    // 110 seconds of 16-bit stereo WAV: some 19 MB, past the size whose record waits.
    const std::vector<Case> cases = {
        {"a large WAV dropped, dropped again, and again after a restart",
         {Tone("A/long.wav", Format::Wav, 110.0, 300)},
         {{{"A/long.wav"}, "1 file on the player"}, {{"A/long.wav"}, "1 file already there"}},
         {{"long.ogg", "A/long.wav"}}},
        {"the same large source twice in one drop: written once",
         {Tone("A/twice.wav", Format::Wav, 110.0, 400), CopyOf("B/twice again.wav", "A/twice.wav")},
         {{{"A/twice.wav", "B/twice again.wav"}, "1 file on the player, 1 already there"}},
         {{"twice.ogg", "A/twice.wav"}}},
        {"its lyrics dropped alone after it was renamed on the player: they follow it",
         {Tone("A/song.wav", Format::Wav, 110.0, 500), Words("A/song.lrc", "[00:00.00]S\n")},
         {{{"A/song.wav"}, "1 file on the player"},
          {{"A/song.lrc"}, "1 file on the player", true, nullptr, RenameOnPlayer("song.ogg", "Best song.ogg")}},
         {{"Best song.ogg", "A/song.wav"}, {"Best song.lrc", "A/song.lrc"}}},
    };
    // Only the first case gets the extra restart and drop, which is the last part of what its
    // title says; the others end with their own steps.
    for (std::size_t c = 0; c < cases.size(); ++c)
        run(cases[c], 300 + c, c == 0);
}

// During a long transcode a song is deleted from the player and another one overwritten;
// both handed over again join the pass: each is decided on what the player holds now.
TEST_F(SongIdentityTest, ASongRemovedOrChangedDuringAPassIsWrittenAgain)
{
    const QString music = dir.filePath("music"), player = dir.filePath("player");
    QDir().mkpath(player);
    WriteFile(player + "/convert.dat", "");
    for (const Source& s : {Tone("b.wav", Format::Wav, 3.0, 300), Tone("c.wav", Format::Wav, 3.0, 400),
                            Tone("other.ogg", Format::Ogg, 2.0, 600), Tone("long.wav", Format::Wav, 90.0, 700)})
        make(music, s);
    // Checked before the window starts, as a failed ASSERT in make() does not end the test.
    ASSERT_FALSE(HasFatalFailure());
    start(player);
    // A first pass puts b.ogg and c.ogg on the player, so this window has already dealt with both
    // songs when they are removed later. There is no restart in between: an answer based on what
    // it remembers would wrongly be "already there".
    ASSERT_EQ(dropAndWait({music + "/b.wav", music + "/c.wav"}).toStdString(), "2 files on the player");

    // Created after the first pass has ended, so that it holds only the end of the second.
    QSignalSpy ended(&form->Run(), &TransferRun::finished);
    LogCapture log{form->log()};
    emit form->filesDropped({music + "/long.wav"});
    // Waits with the event loop running, which the transfer needs to get its job started. From
    // here on the pass is busy with long.wav, and the player can be changed under it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Run().RunningMediaJobs().empty(); }, 60000));
    ASSERT_TRUE(QFile::remove(player + "/b.ogg"));
    ASSERT_TRUE(QFile::remove(player + "/c.ogg"));
    // Another song now holds the name c.ogg. The name exists, but its content is not made from
    // c.wav, so a check by name alone would be wrong.
    ASSERT_TRUE(QFile::copy(music + "/other.ogg", player + "/c.ogg"));
    // Guards the premise of the test: had the 90-second source finished by now, the next drop
    // would start a pass of its own instead of joining this one.
    ASSERT_TRUE(ended.isEmpty() && !form->Run().RunningMediaJobs().empty()) << "the long transcode ended too soon";
    emit form->filesDropped({music + "/b.wav", music + "/c.wav"});
    ASSERT_TRUE(ended.wait(120000));
    // One summary for three files shows that the later drop joined the running pass; b.wav and
    // c.wav count as written, not as already there.
    EXPECT_EQ(ended.last().at(0).value<TransferOutcome>().summary.toStdString(), "3 files on the player")
        << log.lines().join("\n").toStdString();
    // b.wav gets its old name back because b.ogg is gone, while c.wav has to move to a number
    // because c.ogg is taken by the other song.
    const std::pair<const char*, const char*> arrived[] = {{"b.ogg", "b.wav"}, {"c (2).ogg", "c.wav"}, {"long.ogg", "long.wav"}};
    for (const auto& [name, from] : arrived) {
        const auto song = media::ReadOggSongInfo(player + '/' + name);
        ASSERT_TRUE(song) << name;
        EXPECT_EQ(song->record, media::SourceRecord(NativePath(music + '/' + from))) << name;
    }
    EXPECT_EQ(ReadFile(player + "/c.ogg"), ReadFile(music + "/other.ogg")) << "the file put there meanwhile is kept";
    EXPECT_EQ(snapshot(player).keys(), (QStringList{"b.ogg", "c (2).ogg", "c.ogg", "long.ogg"}));
}

// On a nearly full player, lyrics handed over with their songs follow the songs' outcome:
// songs that do not fit, or do not decode, leave their lyrics behind, whichever comes
// first in the drop; lyrics dropped without a song still go.
TEST_F(SongIdentityTest, LyricsOfASongThatDidNotArriveAreNotCopied)
{
    const QString music = dir.filePath("music"), player = dir.filePath("small player");
    // So small that neither 10-second song fits, while a few bytes of lyrics do. Lyrics missing at
    // the end are then missing because of their song, not for want of space.
    const ScopedTmpfs tmpfs(player, "size=96k");
    // Mounting usually needs privileges the test may not have; the case is skipped then, not
    // failed.
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    WriteFile(player + "/convert.dat", "");
    for (const Source& s : {Tone("02 song.mp3", Format::Mp3, 10.0, 300), Words("02 song.lrc", "[00:00.00]two\n"),
                            Words("03 song.lrc", "[00:00.00]three\n"), Tone("03 song.mp3", Format::Mp3, 10.0, 400),
                            Words("05 broken.lrc", "[00:00.00]five\n"), Words("06 alone.lrc", "[00:00.00]six\n")})
        make(music, s);
    // Named as an MP3 but without any audio in it: the song that fails because it cannot be
    // decoded, not because of its size.
    WriteFile(music + "/05 broken.mp3", QByteArray(4096, 'x'));
    ASSERT_FALSE(HasFatalFailure());
    start(player);
    LogCapture log{form->log()};
    // The order is part of the test: 02 comes before its lyrics, while 03 and 05 come after
    // theirs, so lyrics met first must wait for the outcome of a song further on. 06 has no song
    // in the drop at all.
    const QStringList names = {"02 song.mp3", "02 song.lrc", "03 song.lrc", "03 song.mp3", "05 broken.lrc", "05 broken.mp3", "06 alone.lrc"};
    QStringList paths;
    for (const QString& name : names)
        paths << music + '/' + name;
    // Six failures: the two songs that do not fit, the broken one, and the lyrics of all three.
    EXPECT_EQ(dropAndWait(paths).toStdString(), "1 file on the player, 6 failed") << log.lines().join("\n").toStdString();
    // Runs parallel to 'names', entry by entry. The window is new and this is its first drop, so
    // queue entry i is names[i]. Lyrics get a reason of their own, SongNotOnPlayer, whether their
    // song was too big or damaged.
    const TransferFailure expected[] = {TransferFailure::PlayerFull,      TransferFailure::SongNotOnPlayer,
                                        TransferFailure::SongNotOnPlayer, TransferFailure::PlayerFull,
                                        TransferFailure::SongNotOnPlayer, TransferFailure::Damaged,
                                        TransferFailure::None};
    for (int i = 0; i < int(names.size()); ++i)
        EXPECT_EQ(int(form->Run().QueueEntryFailure(i)), int(expected[i])) << names[i].toStdString();
    // The failure is logged once, with the path of the lyrics and the reason in words.
    EXPECT_EQ(log.lines().filter("Failed: " + music + "/02 song.lrc: Not copied: its song did not reach the player").size(), 1)
        << log.lines().join("\n").toStdString();
    // Neither a partial transcode nor a temporary file may remain of the failed songs; the
    // snapshot would list hidden ones too.
    EXPECT_EQ(snapshot(player).keys(), QStringList{"06 alone.lrc"});
}

}  // namespace
