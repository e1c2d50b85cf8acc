// The transfer queue running several transcodes at once, through the real media jobs on
// scripted graphs: each file's graph follows its own script, so entries end out of order.
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "app/VornicForm.h"
#include "app/PlayerWatcher.h"
#include "media/MediaJob.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/ScriptedGraph.h"
#include "support/TestFiles.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "view/FileList.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <map>

using media::EC_COMPLETE;
using media::EC_ERRORABORT;

namespace {

struct Script {
    Script(int s = 1, long e = EC_COMPLETE, bool r = true) : steps(s), end(e), renders(r) {}
    int steps;     // waits of 1 KiB each before the end
    long end;      // 0: the stream runs until it is stopped
    bool renders;
    // The stream keeps going until every file of this list has been checked and has ended
    // (the run reads what each source holds before it starts it, which takes its own
    // time, so a stream's steps alone do not fix which ends first).
    QStringList holdUntilEnded;
};

class SchedulerTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        qputenv("TUNEWELL_JOBS", QByteArray::number(GetParam()));
        ResetUiTextDefaults();
        drives.plug('E', player.path());
        WriteFile(player.filePath("convert.dat"), "");  // the player's marker: it stays found
        form.session().attach('E');
        form.Watcher().drivePoll()->stop();  // the player is attached by hand: no waiting for one
        form.boxes().setHandler([this](const QString& text) { messages << text; });
        form.Run().setJobFactory(std::make_unique<MediaJobFactory>(form.log(), runtime));
        runtime.newGraph = [this] {
            auto graph = std::make_shared<scripted::Graph>();
            graph->onRender = [this](scripted::Graph& g, const QString& path) { script(g, path); };
            graph->onWait = [this, g = graph.get()] {
                hold(*g);
                onWait();
            };
            return graph;
        };
    }
    void TearDown() override
    {
        qunsetenv("TUNEWELL_JOBS");
    }

    void hold(scripted::Graph& g)
    {
        const QStringList& wanted = held[&g];
        const bool waiting = std::any_of(wanted.begin(), wanted.end(), [this](const QString& name) {
            const auto running = form.Run().RunningMediaJobs();
            return !checked.contains(name) || std::any_of(running.begin(), running.end(), [&](media::MediaJob* job) {
                       return job->source().endsWith('/' + name);
                   });
        });
        if (waiting && g.waits.size() == 1 && ++heldSteps[&g] < 100000)
            g.waits.push_front({0, 0});
    }
    void script(scripted::Graph& g, const QString& path)
    {
        if (checkPumps)
            checkPumps();
        checked << path.mid(path.lastIndexOf('/') + 1);
        const Script s = scripts[path.mid(path.lastIndexOf('/') + 1)];
        held[&g] = s.holdUntilEnded;
        if (!s.renders)
            g.renderResult = media::VFW_E_UNSUPPORTED_STREAM;
        g.waits.clear();
        for (int i = 0; i < s.steps; ++i)
            g.waits.push_back({1024, 0});
        if (s.end != 0)
            g.waits.push_back({0, s.end});
        g.abortResult = media::E_FAIL;
    }
    void onWait()
    {
        int streaming = 0;
        QStringList transcoding;
        for (media::MediaJob* job : form.Run().RunningMediaJobs())
            streaming += job->progress().running ? 1 : 0;
        peak = std::max(peak, streaming);
        for (int r = 0; r < form.fileList()->rowCount(); ++r)
            if (form.fileList()->subItem(r, 1) == "Transcoding...")
                transcoding << form.fileList()->caption(r);
        peakRows = std::max(peakRows, int(transcoding.size()));
        ++waits;
        if (duringRun)
            duringRun(waits);
    }
    QString source(const QString& name, Script s = {})
    {
        scripts[name] = s;
        const QString path = music.filePath(name);
        WriteFile(path, "data of " + name.toUtf8());  // files of the same bytes would be one song
        return path;
    }
    QStringList playerFiles() const
    {
        QStringList files = QDir(player.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.removeOne("convert.dat");
        return files;
    }
    // Drops while no pass runs and waits until the run is idle again.
    void dropAndWait(const QStringList& files)
    {
        form.Run().WMDropFiles(files);
        EXPECT_TRUE(QTest::qWaitFor([this] { return form.Run().Idle(); }, 30000));
    }
    // Entry by entry: "OK" or the reason it did not reach the player.
    QStringList outcomes(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const TransferFailure f = form.Run().QueueEntryFailure(i);
            out << (f == TransferFailure::None ? QStringLiteral("OK") : TransferFailureText(f));
        }
        return out;
    }
    // The line index of an entry's "Done." (-1 when it has none).
    int doneLine(const QStringList& lines, int entry) const
    {
        return int(lines.indexOf(QStringLiteral("[%1] Done.").arg(entry)));
    }

    QTemporaryDir player, music;
    FakeDriveTable drives;
    TVornicForm form{drives};
    scripted::ScriptedRuntime runtime;
    std::map<QString, Script> scripts;
    QStringList checked;
    std::map<scripted::Graph*, QStringList> held;
    std::map<scripted::Graph*, int> heldSteps;
    QStringList messages;
    int peak = 0, peakRows = 0, waits = 0;
    std::function<void(int)> duringRun;
    std::function<void()> checkPumps;  // runs inside each file's check
};

TEST_P(SchedulerTest, EntriesRunTogetherEndOutOfOrderAndAFailureTouchesNoOther)
{
    const int jobs = GetParam();
    LogCapture log{form.log()};
    Script longOne{8};
    longOne.holdUntilEnded = QStringList{"short.wav", "bad.mp3", "broken.flac", "tail.mp3"};
    Script shortOne{1};
    if (jobs >= 3)  // three streams at once: the short one waits for the third to start
        shortOne.holdUntilEnded = QStringList{"broken.flac"};
    const QStringList files{source("long.mp3", longOne),           source("short.wav", shortOne),
                            source("bad.mp3", {1, EC_COMPLETE, false}), source("words.lrc"),
                            source("broken.flac", {2, EC_ERRORABORT}), source("tail.mp3", {2})};
    dropAndWait(files);

    EXPECT_EQ(outcomes(6), (QStringList{"OK", "OK", "Damaged or unreadable file", "OK", "Could not be converted", "OK"}));
    EXPECT_EQ(playerFiles(), (QStringList{"long.ogg", "short.ogg", "tail.ogg", "words.lrc"}))
        << "no temporary file is left, and nothing of the failed entries";
    EXPECT_EQ(peak, jobs) << "as many transcodes at once as allowed";
    EXPECT_GE(peakRows, jobs) << "a row reads Transcoding... for each (and the copy's beside them)";
    const QStringList lines = log.lines();
    EXPECT_GT(doneLine(lines, 1), doneLine(lines, 2)) << "the short file ends before the long one";
    EXPECT_GE(doneLine(lines, 6), 0);
    // Every line but the pass's summary belongs to an entry.
    EXPECT_EQ(lines.last(), "4 files on the player, 2 failed");
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.startsWith('[')) << line.toStdString();
    // One summary for the two failures; no box held up the run for the file that does not
    // decode.
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.last().startsWith("2 of the files did not reach the player:")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(Isolated("bad.mp3") + ": Damaged or unreadable file")) << messages.last().toStdString();
    // The listing is back and shows every file that arrived.
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_EQ(form.deviceFileNames().size(), 4);
}

TEST_P(SchedulerTest, StopEndsEveryRunningTranscodeAndLeavesNothingOfThem)
{
    const QStringList files{source("a.mp3", {0, 0}), source("b.mp3", {0, 0}), source("c.mp3", {0, 0}),
                            source("d.mp3", {0, 0}), source("e.ogg")};
    duringRun = [&](int) {
        if (peak == std::min(GetParam(), 4))
            form.Run().StopTransfer();
    };
    LogCapture log{form.log()};
    dropAndWait(files);

    EXPECT_EQ(outcomes(5), QStringList(5, "Stopped")) << log.lines().join("\n").toStdString();
    EXPECT_EQ(playerFiles(), QStringList{}) << "no temporary file, no final file";
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_TRUE(form.Run().RunningMediaJobs().empty());
}

TEST_P(SchedulerTest, APlayerLostMidRunEndsEveryTranscodeAndWritesNothingElsewhere)
{
    const QStringList files{source("a.mp3", {0, 0}), source("b.mp3", {0, 0}), source("c.mp3", {0, 0}),
                            source("d.mp3", {0, 0})};
    duringRun = [&](int) {
        if (peak == GetParam() && form.session().letter() == 'E') {
            drives.unplug('E');
            form.session().attach('Z');
        }
    };
    dropAndWait(files);

    EXPECT_EQ(outcomes(4), QStringList(4, "Player was removed"));
    EXPECT_EQ(playerFiles(), QStringList{});
    for (const char* name : {"a.ogg", "d.ogg"})
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(name)));
    EXPECT_TRUE(form.Run().RunningMediaJobs().empty());
}

TEST_P(SchedulerTest, ADropDuringTheRunJoinsIt)
{
    const QStringList files{source("a.mp3", {4}), source("b.mp3", {4})};
    const QString late = source("late.wav", {1});
    duringRun = [&](int wait) {
        if (wait == 1)
            form.Run().WMDropFiles({late});
    };
    dropAndWait(files);

    EXPECT_EQ(outcomes(3), (QStringList{"OK", "OK", "OK"}));
    EXPECT_EQ(playerFiles(), (QStringList{"a.ogg", "b.ogg", "late.ogg"}));
    EXPECT_TRUE(messages.isEmpty());
}

// Two sources that want one name, the long one queued first and ending last: at any job
// count the first in the queue gets the plain name and the other the numbered one, with
// each lyrics file beside its song; nothing is replaced or thrown away.
// Two files of the same bytes in one pass: the second is "already there" only once the
// first has reached the player; when the first fails, the second goes itself and is not
// told as a skip.
TEST_P(SchedulerTest, TheSameSongTwiceWaitsForTheFirstOnesOutcome)
{
    const auto twin = [this](const QString& name, Script s) {
        scripts[name] = s;
        const QString path = music.filePath(name);
        WriteFile(path, "the same bytes");
        return path;
    };
    dropAndWait({twin("a.mp3", {2, EC_ERRORABORT}), twin("b.mp3", {2})});
    EXPECT_EQ(outcomes(2), (QStringList{"Could not be converted", "OK"}));
    EXPECT_EQ(playerFiles(), QStringList{"b.ogg"});
    // (Both going well: song_identity_test, whose outputs carry their source's record.)
}

TEST_P(SchedulerTest, NamesFollowTheQueueNotWhichFileEndsFirst)
{
    QDir().mkpath(music.filePath("d1"));
    QDir().mkpath(music.filePath("d2"));
    const QString lyrics1 = music.filePath("d1/a.lrc"), lyrics2 = music.filePath("d2/a.lrc");
    WriteFile(lyrics1, "first's words");
    WriteFile(lyrics2, "second's words");
    struct Outcome {
        QStringList files;
        QList<qint64> sizes;
        QByteArray lyrics, lyrics2;
        bool operator==(const Outcome&) const = default;
    };
    auto runWith = [&](int jobs) {
        qputenv("TUNEWELL_JOBS", QByteArray::number(jobs));
        for (const QString& name : playerFiles())
            QFile::remove(player.filePath(name));
        // The long file's stream goes on until the short one has ended.
        Script longOne{40};
        if (jobs > 1)
            longOne.holdUntilEnded = QStringList{"a.wav"};
        scripts["a.mp3"] = longOne;
        scripts["a.wav"] = Script{3};
        WriteFile(music.filePath("d1/a.mp3"), "long");
        WriteFile(music.filePath("d2/a.wav"), "short");
        checked.clear();
        LogCapture log{form.log()};
        dropAndWait({music.filePath("d1/a.mp3"), music.filePath("d2/a.wav"), lyrics2, lyrics1});
        const QStringList lines = log.lines();
        if (jobs > 1) {
            EXPECT_GT(doneLine(lines, 1), doneLine(lines, 2)) << "the short file ended first";
        }
        Outcome out;
        out.files = playerFiles();
        for (const QString& name : out.files)
            out.sizes << QFileInfo(player.filePath(name)).size();
        out.lyrics = ReadFile(player.filePath("a.lrc"));
        out.lyrics2 = ReadFile(player.filePath("a (2).lrc"));
        EXPECT_EQ(outcomes(4), QStringList(4, "OK"));
        return out;
    };
    const Outcome one = runWith(1);
    EXPECT_EQ(one.files, (QStringList{"a (2).lrc", "a (2).ogg", "a.lrc", "a.ogg"}));
    EXPECT_EQ(one.sizes, (QList<qint64>{14, 3 * 1024, 13, 40 * 1024}));
    EXPECT_EQ(one.lyrics, "first's words");
    EXPECT_EQ(one.lyrics2, "second's words");
    const Outcome many = runWith(GetParam());
    EXPECT_TRUE(many == one) << many.files.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jobs, SchedulerTest, testing::Values(2, 3));

}  // namespace

namespace {
// Lines that other handlers write while a job's check waits are theirs, not the job's.
TEST_P(SchedulerTest, AJobsPrefixMarksOnlyItsOwnLines)
{
    const QStringList files{source("a.mp3", {2}), source("b.mp3", {2})};
    checkPumps = [this] {
        // While the check waits, other handlers run from the event loop.
        QTimer::singleShot(0, [this] { form.log().write(QStringLiteral("New disk detected: F")); });
    };
    LogCapture log{form.log()};
    dropAndWait(files);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter("New disk detected: F"), QStringList({"New disk detected: F", "New disk detected: F"}));
    EXPECT_TRUE(lines.contains("[1] Done.")) << lines.join('\n').toStdString();
}
}  // namespace
