// The transfer run and the file commands, driven through the window's own run, menu and
// shortcuts, with a fake drive table and the real media jobs over scripted graphs: each
// transcode gets a graph of its own whose script the test chooses when the file is checked.
#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "support/WindowControls.h"
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "media/DurationProbe.h"
#include "media/MediaRun.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/ScopedTmpfs.h"
#include "support/ScriptedGraph.h"
#include "support/TestFiles.h"
#include "transfer/FileCommands.h"
#include "transfer/PlayerFileName.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "view/FileList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using media::EC_COMPLETE;
using media::EC_ERRORABORT;

namespace {

// Collects the message boxes the window shows while it lives, and puts back the previous
// handler after.
class MessageCapture {
public:
    explicit MessageCapture(Boxes& boxes)
        : m_boxes(boxes), m_previous(boxes.setHandler([this](const QString& text) { texts.append(text); }))
    {
    }
    ~MessageCapture() { m_boxes.setHandler(m_previous); }
    QStringList texts;

private:
    Boxes& m_boxes;
    MessageHandler m_previous;
};

QList<QStringList> rowsOf(TFileList* list)
{
    QList<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows.append({list->caption(r), list->subItem(r, 0), list->subItem(r, 1)});
    return rows;
}

class TransferTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One entry at a time unless a test asks for more.
        qputenv("TUNEWELL_JOBS", "1");
        ResetUiTextDefaults();
        drives.plug('E', player.path());
        // Attached the way the window attaches a player, so that its poll for a new drive
        // does not run while a transfer goes on.
        form.Watcher().ActivatePlayerDrive('E');
        root = DriveRoot(drives, 'E');
        form.Run().setJobFactory(std::make_unique<MediaJobFactory>(form.log(), runtime));
        // Each file checked gets a graph of its own: by default it writes 'transcodeBytes'
        // and completes; a test may script it otherwise in onRender.
        runtime.newGraph = [this] {
            auto graph = std::make_shared<scripted::Graph>();
            graph->onRender = [this](scripted::Graph& g, const QString& path) {
                rendered.append(path);
                g.waits = {{transcodeBytes, 0}, {0, EC_COMPLETE}};
                if (onRender)
                    onRender(int(rendered.size()) - 1, g);
            };
            graph->onWait = [this, g = graph.get()] {
                if (onWait)
                    onWait(int(rendered.size()) - 1, *g);
            };
            return graph;
        };
    }
    void TearDown() override
    {
        qunsetenv("TUNEWELL_JOBS");
    }

    QString source(const QString& name, const QByteArray& content = "data")
    {
        const QString path = music.filePath(name);
        WriteFile(path, content);
        return path;
    }
    QByteArray onPlayer(const QString& name) { return ReadFile(root + name, "<missing>"); }
    // Puts a listing into the list as the device view would.
    void listed(const QList<QByteArray>& names)
    {
        form.fileList()->clearRows();
        form.deviceFileNames().clear();
        for (const QByteArray& n : names) {
            form.deviceFileNames().append(n);
            form.fileList()->setCaption(form.fileList()->addRow(), QString::fromUtf8(n));
        }
    }
    // A drop while no pass runs is waited for until the run is idle again; one made during
    // a pass (from a graph's script) joins it.
    void drop(const QStringList& paths)
    {
        const bool during = form.Run().QueueBusy();
        form.Run().WMDropFiles(paths);
        if (!during)
            settle();
    }
    void settle() { EXPECT_TRUE(QTest::qWaitFor([this] { return form.Run().Idle(); }, 30000)); }
    TransferFailure outcome(int index) { return form.Run().QueueEntryFailure(index); }

    QTemporaryDir player, music;
    FakeDriveTable drives;
    TVornicForm form{drives};
    scripted::ScriptedRuntime runtime;
    MessageCapture boxes{form.boxes()};  // no test leaves a real box open
    QString root;
    qint64 transcodeBytes = 1024;
    QStringList rendered;  // every file the media jobs checked, in order
    // Called when file 'index' (of 'rendered') is checked, and at each wait of its stream.
    std::function<void(int index, scripted::Graph&)> onRender, onWait;
};

}  // namespace

TEST(TranscodeName, CutsAtTheFirstMarkAndKeepsOtherExtensions)
{
    const struct { const char* source; const char* destination; bool copied; } cases[] = {
        {"/m/a.mp3", "/p/a.ogg", false},          {"/m/A.MP3", "/p/A.ogg", false},
        {"/m/x.Mp3", "/p/x.Mp3.ogg", false},      {"/m/b.Wma", "/p/b.Wma.ogg", false},
        {"/m/h.WAV", "/p/h.WAV.ogg", false},      {"/m/c.flac", "/p/c.flac.ogg", false},
        {"/m/d.mp3.wav", "/p/d.ogg", false},      {"/m/f.wav.mp3", "/p/f.ogg", false},
        {"/m/live.mp3s.wma", "/p/live.ogg", false},
        {"/m/e.mp3x.ogg", "/p/e.ogg", true},
        {"/m/Song.OGG", "/p/Song.OGG.ogg", true}, {"/m/words.lrc", "/p/words.lrc.ogg", true},
        {"/m/notes.Lrc", "/p/notes.Lrc.ogg", true}, {"/m/Music", "/p/Music.ogg", false},
        {"/m/dir.ogg/track", "/p/track.ogg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranscodeName("/p/", c.source), QString::fromUtf8(c.destination)) << c.source;
        EXPECT_EQ(IsCopiedUnchanged(c.source), c.copied) << c.source;
    }
    // A mark in the player's own folder name never moves the result out of it.
    EXPECT_EQ(TranscodeName("/media/u/my.mp3player/", "/m/a.wav"), "/media/u/my.mp3player/a.ogg");
}


TEST_F(TransferTest, DropWithoutAPlayerIsIgnored)
{
    form.session().attach('Z');
    listed({"keep.ogg"});
    drop({source("a.mp3")});
    EXPECT_TRUE(rendered.isEmpty());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
    EXPECT_EQ(form.fileList()->rowCount(), 1);
    EXPECT_EQ(form.fileList()->caption(0), "keep.ogg");
}

TEST_F(TransferTest, DroppedFilesAreTranscodedOrCopiedInOrderWithProgressRows)
{
    const QString a = source("a.mp3"), song = source("song.ogg", "ogg bytes"), c = source("c.flac");
    LogCapture log{form.log()};
    transcodeBytes = 12 * 1024;
    std::vector<QList<QStringList>> rowsSeen;  // per transcode, at its second wait
    onWait = [&](int, scripted::Graph& g) {
        if (g.calls.count("Wait") != 2)
            return;
        rowsSeen.push_back(rowsOf(form.fileList()));
        EXPECT_TRUE(form.Run().QueueBusy());
        EXPECT_EQ(form.fileList()->viewStyle(), TFileList::vsReport);
        EXPECT_EQ(form.fileList()->columnCaption(0), "Queue");
    };
    drop({a, song, c});

    EXPECT_EQ(rendered, QStringList({a, c}));
    EXPECT_EQ(onPlayer("a.ogg").size(), 12 * 1024);
    EXPECT_EQ(onPlayer("song.ogg"), "ogg bytes");
    EXPECT_EQ(onPlayer("c.flac.ogg").size(), 12 * 1024);

    ASSERT_EQ(rowsSeen.size(), 2u);
    EXPECT_EQ(rowsSeen[0], QList<QStringList>({{a, "12K", "Transcoding..."}, {song, "?", "Queued..."},
                                               {c, "?", "Queued..."}}));
    EXPECT_EQ(rowsSeen[1], QList<QStringList>({{a, "12K", "OK"}, {song, "0K", "OK"}, {c, "12K", "Transcoding..."}}));

    // Each entry is logged with the name it gets on the player.
    EXPECT_EQ(log.lines().filter(" -> "), QStringList({a + " -> " + root + "a.ogg", song + " -> " + root + "song.ogg",
                                                       c + " -> " + root + "c.flac.ogg"}));
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
    // Without a tray the pass's summary takes the first status line.
    EXPECT_EQ(form.statusLines().first(), "3 files on the player");
    EXPECT_EQ(form.statusLines().second(), UiText[3]);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Every line a transcode and a copy write, one entry after the other: what a user who
// opens the console reads, and nothing more.
TEST_F(TransferTest, AMixedRunWritesExactlyTheseLines)
{
    const QString a = source("a.mp3"), song = source("song.ogg", "ogg bytes");
    LogCapture log{form.log()};
    drop({a, song});

    QStringList lines = log.lines();
    // The run's own file has a random part.
    lines.replaceInStrings(QRegularExpression("\\.new_song-[A-Za-z0-9]{6}\\.part"), ".new_song-XXXXXX.part");
    const QStringList expected{
        a + " -> " + root + "a.ogg",
        "Open COM interface for DirectShow",
        "Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x00000000",
        "Ask DirectShow to build graph for " + a,
        "Graph HResult (0=OK): 0x00000000",
        "Remove last filter from graph and replace with Ogg writer",
        "Remove Filter: Direct Sound Renderer",
        "Now the last filter in graph is MPEG Audio Decoder",
        "Set Encode Settings",
        "Converting to temporary file name " + root + ".new_song-XXXXXX.part",
        "Connect Vorbis Encode Filter and Ogg Mux Filter",
        "Connection HResult (0=OK): 0x00000000",
        "Run DirectShow graph...",
        "  WaitForCompletion: 0, File Size is: 1 KiB.",
        "  WaitForCompletion: 1, File Size is: 1 KiB.",
        "Completed, File Size is: 1 KiB.",
        "Rename to new file name " + root + "a.ogg",
        "Clear DirectShow graph...",
        "Release COM interface objects",
        "Done.",
        song + " -> " + root + "song.ogg",
        "2 files on the player",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TransferTest, DropsDuringATranscodeJoinTheRunningPass)
{
    const QString a = source("a.mp3"), b = source("b.wav");
    bool busyThroughout = true;
    onWait = [&](int index, scripted::Graph& g) {
        busyThroughout = busyThroughout && form.Run().QueueBusy();
        if (index == 0 && g.calls.count("Wait") == 1) {
            drop({b});  // arrives while the first transcode streams
            form.Run().ShowQueueProgress();
            EXPECT_EQ(form.fileList()->subItem(1, 1), "Queued...");
        }
    };
    drop({a});
    EXPECT_EQ(rendered, QStringList({a, b}));
    EXPECT_TRUE(busyThroughout) << "the drop joined the pass instead of starting one of its own";
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
}

TEST_F(TransferTest, ACopyKeepsADifferentFileOfItsNameAndSkipsTheSameOne)
{
    WriteFile(root + "song.ogg", "old contents");
    const QString song = source("song.ogg", "new contents");
    drop({song});
    EXPECT_EQ(onPlayer("song.ogg"), "old contents") << "a different file of the name is kept";
    EXPECT_EQ(onPlayer("song (2).ogg"), "new contents");

    // Dropped again it is found at its numbered name and nothing is written.
    const QDateTime before = QFileInfo(root + "song (2).ogg").lastModified();
    LogCapture log{form.log()};
    drop({song});
    EXPECT_EQ(outcome(0), TransferFailure::AlreadyOnPlayer);
    EXPECT_EQ(log.lines().filter("Already on the player"), QStringList{"Already on the player: " + song + " as " + root + "song (2).ogg"});
    EXPECT_EQ(QFileInfo(root + "song (2).ogg").lastModified(), before);
    EXPECT_EQ(form.statusLines().first(), "1 file already there");
    EXPECT_TRUE(boxes.texts.isEmpty()) << "a skip is no failure";

    // A source that cannot be read leaves the player as it was.
    drop({music.filePath("song.ogg") + ".missing.ogg"});
    EXPECT_EQ(onPlayer("song.ogg"), "old contents");
    EXPECT_EQ(onPlayer("song (2).ogg"), "new contents");
}

TEST_F(TransferTest, AFailingEntryDoesNotStopTheRunOrLeaveItBusy)
{
    const QString a = source("a.mp3"), b = source("b.mp3");
    onRender = [&](int index, scripted::Graph& g) { g.renderThrows = index == 0; };
    drop({a, b});
    EXPECT_EQ(rendered, QStringList({a, b}));
    EXPECT_EQ(outcome(0), TransferFailure::Other);
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
}

TEST_F(TransferTest, EntriesAfterThePlayerIsLostAreNotWrittenAnywhere)
{
    const QString a = source("a.mp3"), b = source("b.ogg");
    onRender = [&](int, scripted::Graph& g) { g.waits = {{1024, 0}, {1024, 0}, {1024, 0}}; };  // streams until stopped
    onWait = [&](int, scripted::Graph&) {
        if (form.session().letter() == 'E') {
            drives.unplug('E');
            form.session().attach('Z');
        }
    };
    drop({a, b});
    EXPECT_EQ(rendered, QStringList{a});
    EXPECT_EQ(outcome(0), TransferFailure::PlayerRemoved);
    EXPECT_EQ(outcome(1), TransferFailure::PlayerRemoved);
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("b.ogg")));
    EXPECT_FALSE(form.Run().QueueBusy());
}

TEST_F(TransferTest, DeleteRemovesTheSelectedFilesInRowOrder)
{
    for (const char* n : {"one.ogg", "two.mp3", "three.txt", "four.ogg"})
        WriteFile(root + n, "x");
    listed({"one.ogg", "two.mp3", "three.txt", "four.ogg"});
    for (int row : {0, 1, 3})
        form.fileList()->setSelected(row, true);
    control<QAction>(form, "Delete1")->trigger();
    EXPECT_FALSE(QFile::exists(root + "one.ogg"));
    EXPECT_FALSE(QFile::exists(root + "two.mp3"));
    EXPECT_TRUE(QFile::exists(root + "three.txt"));
    EXPECT_FALSE(QFile::exists(root + "four.ogg"));
    EXPECT_EQ(control<QPlainTextEdit>(form, "memo1")->toPlainText(), "Delete one.ogg\nDelete two.mp3\nDelete four.ogg");
}

TEST_F(TransferTest, DeleteReachesNamesThatAreNotValidUtf8)
{
    static const char bytes[] = "bad\xff\xfe name.ogg";
    const QByteArray raw(bytes, sizeof bytes - 1);
    const QByteArray path = QFile::encodeName(root) + raw;
    FILE* f = std::fopen(path.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    listed({raw});
    form.fileList()->setSelected(0, true);
    control<QAction>(form, "Delete1")->trigger();
    EXPECT_NE(::access(path.constData(), F_OK), 0);
}

TEST_F(TransferTest, ConvertQueuesTheSelectedFilesAndKeepsThem)
{
    for (const char* n : {"a.mp3", "b.wav", "c.ogg"})
        WriteFile(root + n, "x");
    listed({"a.mp3", "b.wav", "c.ogg"});
    for (int i = 0; i < 3; ++i)
        form.fileList()->setSelected(i, true);
    control<QAction>(form, "ConvertKeep")->trigger();
    settle();
    EXPECT_EQ(rendered, QStringList({root + "a.mp3", root + "b.wav"}));
    EXPECT_EQ(onPlayer("a.ogg").size(), 1024);
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
    EXPECT_EQ(onPlayer("a.mp3"), "x");
    EXPECT_EQ(onPlayer("c.ogg"), "x");  // copied onto itself, unchanged
    EXPECT_EQ(control<QPlainTextEdit>(form, "memo1")->toPlainText(), "Convert a.mp3\nConvert b.wav\nConvert c.ogg");
    EXPECT_FALSE(form.Run().QueueBusy());
}

// Runs the event loop until the Play command's playbacks have ended.
bool WaitForPlayback(TVornicForm& form)
{
    QElapsedTimer waited;
    waited.start();
    while (form.Commands().playing() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !form.Commands().playing();
}

TEST_F(TransferTest, PlayPlaysEachSelectedFileInTurn)
{
    listed({"a.ogg", "b.ogg", "c.ogg"});
    form.fileList()->setSelected(0, true);
    form.fileList()->setSelected(2, true);
    control<QAction>(form, "Play1")->trigger();
    ASSERT_TRUE(WaitForPlayback(form));
    EXPECT_EQ(rendered, QStringList({root + "a.ogg", root + "c.ogg"}));
    EXPECT_EQ(boxes.texts, QStringList({"Playing file " + Isolated(root + "a.ogg") + "...\nPress [OK] to stop.",
                                        "Playing file " + Isolated(root + "c.ogg") + "...\nPress [OK] to stop."}));
    EXPECT_EQ(onPlayer("a.ogg"), "<missing>") << "nothing is written when playing";
}

TEST_F(TransferTest, CommandsDoNothingWhileATransferRuns)
{
    WriteFile(root + "x.mp3", "x");
    listed({"x.mp3"});
    form.fileList()->setSelected(0, true);
    const QString a = source("a.mp3");
    onWait = [&](int, scripted::Graph& g) {
        if (g.calls.count("Wait") != 1)
            return;
        // The list shows the queue now; whatever is selected, the commands wait for the run.
        form.fileList()->setSelected(0, true);
        control<QAction>(form, "Delete1")->trigger();
        control<QAction>(form, "ConvertKeep")->trigger();
        control<QAction>(form, "Play1")->trigger();
    };
    drop({a});
    EXPECT_EQ(onPlayer("x.mp3"), "x");
    EXPECT_EQ(rendered, QStringList{a});
    EXPECT_TRUE(control<QPlainTextEdit>(form, "memo1")->toPlainText().isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(TransferTest, DropsDuringACopyJoinTheRunWhileTheRowShowsTheCopy)
{
    // Big enough that the copy takes a while, sparse so that it costs no disk.
    const QString big = music.filePath("big.ogg");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64 << 20));
    }
    const QString words = source("words.lrc", "[00:01]la");
    bool busyWhenDropped = false;
    QString progressWhenDropped;
    // Dropped as soon as the row shows the copy under way (the player's index is read
    // before it starts).
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        if (form.fileList()->rowCount() == 0 || !form.fileList()->subItem(0, 0).startsWith("copying"))
            return;
        poll.stop();
        busyWhenDropped = form.Run().QueueBusy();
        progressWhenDropped = form.fileList()->subItem(0, 0);
        emit form.filesDropped({words});
    });
    poll.start();
    drop({big});
    EXPECT_TRUE(busyWhenDropped);
    EXPECT_TRUE(progressWhenDropped.startsWith("copying")) << progressWhenDropped.toStdString();
    EXPECT_EQ(FileSizeOf(root + "big.ogg"), std::uint64_t(64) << 20);
    EXPECT_EQ(onPlayer("words.lrc"), "[00:01]la");
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
}

TEST_F(TransferTest, FailedEntriesReadFailedWithTheirReasonAndAreToldOnceAtTheEnd)
{
    const QString bad = source("bad.mp3"), good = source("good.ogg", "ogg"), lost = source("lost.mp3"),
                  after = source("after.ogg", "ogg");
    const QString pipe = music.filePath("pipe.ogg"), missing = music.filePath("missing.lrc");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QList<QStringList> rowsAtLoss;
    onRender = [&](int index, scripted::Graph& g) {
        if (index == 0)  // bad.mp3: its stream breaks off
            g.waits = {{1024, 0}, {0, EC_ERRORABORT}};
        else  // lost.mp3: streams until the player goes
            g.waits = {{1024, 0}, {1024, 0}, {1024, 0}};
    };
    onWait = [&](int index, scripted::Graph& g) {
        if (index == 1 && g.calls.count("Wait") == 2) {
            form.Run().ShowQueueProgress();
            rowsAtLoss = rowsOf(form.fileList());
            drives.unplug('E');
            form.session().attach('Z');
        }
    };
    LogCapture log{form.log()};
    drop({bad, pipe, missing, good, lost, after});

    const QList<QStringList> expected = {
        {bad, "", "Could not be converted"}, {pipe, "", "Not a regular file"},
        {missing, "", "Could not be read"},  {good, "0K", "OK"},
        {lost, "1K", "Transcoding..."},            {after, "?", "Queued..."},
    };
    EXPECT_EQ(rowsAtLoss, expected);
    EXPECT_EQ(onPlayer("good.ogg"), "ogg");
    EXPECT_EQ(outcome(4), TransferFailure::PlayerRemoved);
    EXPECT_EQ(outcome(5), TransferFailure::PlayerRemoved);

    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("\n").toStdString();
    const QString summary = boxes.texts.first();
    for (const auto& [name, reason] : {std::pair{"bad.mp3", "Could not be converted"}, {"pipe.ogg", "Not a regular file"},
                                       {"missing.lrc", "Could not be read"}, {"lost.mp3", "Player was removed"},
                                       {"after.ogg", "Player was removed"}})
        EXPECT_TRUE(summary.contains(Isolated(name) + ": " + reason)) << name << "\n" << summary.toStdString();
    EXPECT_FALSE(summary.contains("good.ogg"));
    EXPECT_TRUE(log.lines().contains("Failed: " + pipe + ": Not a regular file"));
    EXPECT_FALSE(form.Run().QueueBusy());
}

// Lyrics handed over with their song follow its outcome, whether they come before or
// after it: the lyrics of a song that fails or is stopped are not copied and their row
// says why; those of a song that arrives go beside it.
TEST_F(TransferTest, LyricsFollowTheirSongsOutcome)
{
    const QString bad = source("01 bad.mp3"), badWords = source("01 bad.lrc", "[00:01]bad"),
                  goodWords = source("02 good.lrc", "[00:01]good"), good = source("02 good.mp3"),
                  stoppedWords = source("03 stopped.lrc", "[00:01]stopped"), stopped = source("03 stopped.mp3");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QList<QStringList> rowsAtStop;
    onRender = [&](int index, scripted::Graph& g) {
        if (index == 0)  // 01 bad.mp3: its stream breaks off
            g.waits = {{1024, 0}, {0, EC_ERRORABORT}};
        if (index == 2)  // 03 stopped.mp3: streams until stopped
            g.waits = {{1024, 0}, {1024, 0}, {1024, 0}};
    };
    onWait = [&](int index, scripted::Graph& g) {
        if (index != 2 || g.calls.count("Wait") != 2)
            return;
        form.Run().ShowQueueProgress();
        rowsAtStop = rowsOf(form.fileList());
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    LogCapture log{form.log()};
    drop({bad, badWords, goodWords, good, stoppedWords, stopped});

    const QList<QStringList> expected = {
        {bad, "", "Could not be converted"},
        {badWords, "", "Not copied: its song did not reach the player"},
        {goodWords, "0K", "OK"},
        {good, "1K", "OK"},
        {stoppedWords, "?", "Queued..."},
        {stopped, "1K", "Transcoding..."},
    };
    EXPECT_EQ(rowsAtStop, expected);
    const TransferFailure outcomes[] = {TransferFailure::Other, TransferFailure::SongNotOnPlayer, TransferFailure::None,
                                        TransferFailure::None,  TransferFailure::SongNotOnPlayer, TransferFailure::Stopped};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(outcome(i), outcomes[i]) << i;
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), (QStringList{"02 good.lrc", "02 good.ogg"}));
    EXPECT_TRUE(log.lines().contains("Failed: " + stoppedWords + ": Not copied: its song did not reach the player"));
    EXPECT_EQ(form.statusLines().first(), "2 files on the player, 3 failed, 1 stopped");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(Isolated("01 bad.lrc") + ": Not copied: its song did not reach the player"));
}

TEST_F(TransferTest, CopiesOntoAFullOrReadOnlyPlayerFailAndLeaveNothing)
{
    const QString song = source("song.ogg", QByteArray(256 * 1024, 'x'));
    const struct { const char* options; bool readOnly; const char* reason; } cases[] = {
        {"size=64k", false, "Player is full"},
        {"size=1m", true, "Player is read-only"},
    };
    for (const auto& c : cases) {
        QTemporaryDir mountPoint;
        ScopedTmpfs tmpfs(mountPoint.path(), c.options, c.readOnly);
        if (!tmpfs.mounted())
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
        drives.plug('F', mountPoint.path());
        form.session().attach('F');
        MessageCapture caseBoxes(form.boxes());
        drop({song});
        EXPECT_EQ(outcome(0), TransferFailure(c.readOnly ? TransferFailure::PlayerReadOnly : TransferFailure::PlayerFull));
        ASSERT_EQ(caseBoxes.texts.size(), 1) << c.reason;
        EXPECT_TRUE(caseBoxes.texts.first().contains(QString::fromUtf8(c.reason))) << caseBoxes.texts.first().toStdString();
        EXPECT_TRUE(QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << c.reason;
        drives.unplug('F');
    }
}

TEST_F(TransferTest, FilesHandedOverDuringAPlaybackWaitForItAndAreThenTransferred)
{
    listed({"a.ogg"});
    form.fileList()->setSelected(0, true);
    const QString handed = source("handed.mp3");
    QStringList queuedDuringPlay;
    const MessageHandler previous = form.boxes().setHandler([&](const QString& text) {
        if (!text.startsWith("Playing file "))
            return;
        form.MyMsgHandler({handed});  // a later start hands over while the box is open
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        queuedDuringPlay = form.Run().TransferQueue();
    });
    control<QAction>(form, "Play1")->trigger();
    ASSERT_TRUE(WaitForPlayback(form));
    form.boxes().setHandler(previous);
    EXPECT_EQ(queuedDuringPlay, QStringList{handed}) << "waiting, not started";
    EXPECT_EQ(rendered.value(0), root + "a.ogg");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rendered.size() == 2; }, 10000));
    settle();
    EXPECT_EQ(rendered, QStringList({root + "a.ogg", handed}));
    EXPECT_EQ(onPlayer("handed.ogg").size(), 1024);
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
}

TEST_F(TransferTest, PlayKeepsTheSelectionItStartedWithWhenTheListIsRebuilt)
{
    listed({"a.ogg", "b.ogg", "c.ogg"});
    form.fileList()->setSelected(0, true);
    form.fileList()->setSelected(2, true);
    onRender = [&](int index, scripted::Graph&) {
        if (index == 0)
            listed({"x.ogg"});  // a new listing while the first file plays
    };
    control<QAction>(form, "Play1")->trigger();
    ASSERT_TRUE(WaitForPlayback(form));
    EXPECT_EQ(rendered, QStringList({root + "a.ogg", root + "c.ogg"}));
}

TEST_F(TransferTest, DroppedFoldersGiveTheirMusicAndSameNamesNeverReplaceEachOther)
{
    for (const char* folder : {"One", "Two", "Pictures"})
        QDir().mkpath(music.filePath(folder));
    WriteFile(music.filePath("One/song.ogg"), "first");
    WriteFile(music.filePath("One/cover.jpg"), "jpeg");
    WriteFile(music.filePath("One/2 b.mp3"), "mp3");
    WriteFile(music.filePath("One/10 a.mp3"), "mp3");
    WriteFile(music.filePath("Two/song.ogg"), "second");
    WriteFile(music.filePath("Pictures/cover.jpg"), "jpeg");
    LogCapture log{form.log()};
    QSignalSpy passes(&form.Run(), &TransferRun::finished);
    emit form.filesDropped({music.filePath("One"), music.filePath("Pictures"), music.filePath("Two")});
    // The folders are walked beside the window's thread; the pass waits for the walk.
    ASSERT_TRUE(passes.wait(10000));

    EXPECT_EQ(passes.size(), 1) << "one pass for the whole drop";
    EXPECT_EQ(rendered, QStringList({music.filePath("One/2 b.mp3"), music.filePath("One/10 a.mp3")}));
    EXPECT_EQ(onPlayer("song.ogg"), "first");
    EXPECT_EQ(onPlayer("song (2).ogg"), "second") << "another song of the same name is kept beside it";
    EXPECT_EQ(outcome(3), TransferFailure::None);
    // Skipped files are told once per folder.
    EXPECT_EQ(log.lines().filter("Skipped"), QStringList({"Skipped, not music: 1 file(s) in " + music.filePath("One"),
                                                          "Skipped, not music: 1 file(s) in " + music.filePath("Pictures")}));
    ASSERT_EQ(boxes.texts.size(), 1);  // the empty folder; nothing failed
    EXPECT_EQ(boxes.texts[0], "There is no music in the folder " + Isolated(music.filePath("Pictures")) + ".");
}

TEST_F(TransferTest, EscapeStopsTheRunAndTheEntriesNotStartedReadStopped)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), c = source("c.ogg"), d = source("d.mp3");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    bool stopOfferedDuringRun = false;
    onRender = [&](int index, scripted::Graph& g) {
        if (index == 1)
            g.waits = {{1024, 0}, {1024, 0}, {1024, 0}};  // streams until stopped
    };
    onWait = [&](int index, scripted::Graph& g) {
        if (index != 1 || g.calls.count("Wait") != 1)
            return;
        emit control<QMenu>(form, "PopupMenu1")->aboutToShow();
        stopOfferedDuringRun = control<QAction>(form, "Stop1")->isEnabled();
        QTest::keyClick(&form, Qt::Key_Escape);  // the user presses Escape on the window
    };
    LogCapture log{form.log()};
    drop({a, b, c, d});
    EXPECT_TRUE(stopOfferedDuringRun);
    EXPECT_EQ(rendered, QStringList({a, b}));
    EXPECT_EQ(outcome(0), TransferFailure::None);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(outcome(i), TransferFailure::Stopped) << i;
    EXPECT_EQ(onPlayer("b.ogg"), "<missing>");
    EXPECT_EQ(onPlayer("c.ogg"), "<missing>");
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ogg"}) << "no temporary file is left";
    EXPECT_TRUE(boxes.texts.isEmpty());  // stopping is no failure to report
    EXPECT_TRUE(log.lines().contains("Stopped: " + d));
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_NE(form.fileList()->columnCaption(0), QString("Queue"));  // the listing is back

    // Idle again: the entry is there but greyed, and Escape does nothing.
    emit control<QMenu>(form, "PopupMenu1")->aboutToShow();
    EXPECT_FALSE(control<QAction>(form, "Stop1")->isEnabled());
    EXPECT_EQ(control<QMenu>(form, "PopupMenu1")->actions().first(), control<QAction>(form, "Stop1"));
    QTest::keyClick(&form, Qt::Key_Escape);
    drop({b});
    EXPECT_EQ(rendered.size(), 3);
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
}

TEST_F(TransferTest, AFailureThatEndsAfterTheStopKeepsItsOwnReason)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), c = source("c.mp3");
    // b's stream runs out of space just as the user picks Stop: the graph has stopped on
    // its own error, which the job hears of only after the Stop.
    onRender = [&](int index, scripted::Graph& g) {
        if (index == 1)
            g.waits = {{1024, 0}, {1024, 0}, {1024, 0}};
    };
    onWait = [&](int index, scripted::Graph& g) {
        if (index != 1 || g.calls.count("Wait") != 1)
            return;
        g.waits.clear();
        g.codeAfterScript = EC_ERRORABORT;
        g.abortResult = media::STG_E_MEDIUMFULL;
        emit control<QMenu>(form, "PopupMenu1")->aboutToShow();
        control<QAction>(form, "Stop1")->trigger();
    };
    LogCapture log{form.log()};
    drop({a, b, c});
    EXPECT_EQ(rendered, QStringList({a, b}));
    EXPECT_EQ(outcome(0), TransferFailure::None);
    EXPECT_EQ(outcome(1), TransferFailure::PlayerFull);
    EXPECT_EQ(outcome(2), TransferFailure::Stopped);
    EXPECT_FALSE(log.lines().contains("Stopped: " + b));
    EXPECT_TRUE(log.lines().contains("Stopped: " + c));
    // The end-of-run message tells b's own reason and nothing of the stopped entry.
    ASSERT_EQ(boxes.texts.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Player is full"))) << boxes.texts[0].toStdString();
    EXPECT_FALSE(boxes.texts[0].contains(QStringLiteral("c.mp3"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ogg"}) << "nothing of b is left";
}

TEST_F(TransferTest, StopDuringACopyLeavesNothingOfIt)
{
    const QString big = music.filePath("big.ogg");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(256 << 20));
    }
    // Inside the copy's wait, the user opens the menu and picks Stop.
    QTimer::singleShot(0, &form, [this] {
        emit control<QMenu>(form, "PopupMenu1")->aboutToShow();
        control<QAction>(form, "Stop1")->trigger();
    });
    drop({big});
    EXPECT_EQ(outcome(0), TransferFailure::Stopped);
    EXPECT_TRUE(QDir(root).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Hundreds of small copies go to the worker ahead of their turn, yet each is told as one
// at a time would tell it: its start line, its end, then the next; a row shows "copying"
// only once the entries before it are through; and the transcode after them starts only
// once every copy has ended.
TEST_F(TransferTest, ManySmallCopiesAreToldOneAtATimeWhileTheWorkerRunsAhead)
{
    QStringList files;
    for (int i = 0; i < 300; ++i)
        files.append(i == 150 ? music.filePath("gone 150.lrc")  // never there: its copy fails
                              : source(QStringLiteral("words %1.lrc").arg(i, 3, 10, QLatin1Char('0')),
                                       QStringLiteral("[00:01.00] line %1\n").arg(i).toUtf8()));
    const QString song = source("song.mp3");
    files.append(song);
    QSet<int> through;  // ended, or written and waiting for its group's flush
    QSet<int> ended;
    QStringList outOfTurn;
    std::optional<qsizetype> endedWhenTheSongStarted;
    QObject::connect(&form.Run(), &TransferRun::entryProgress, &form, [&](int index, const QString& figure) {
        if (figure == "writing") {
            through.insert(index);
            return;
        }
        if (index == 300 && !endedWhenTheSongStarted)
            endedWhenTheSongStarted = ended.size();
        for (int before = 0; before < index; ++before)
            if (!through.contains(before))
                outOfTurn.append(QStringLiteral("%1 shows \"%2\" before %3 is through").arg(index).arg(figure).arg(before));
    });
    QObject::connect(&form.Run(), &TransferRun::entryEnded, &form, [&](int index) {
        through.insert(index);
        ended.insert(index);
    });
    LogCapture log{form.log()};
    drop(files);

    EXPECT_TRUE(outOfTurn.isEmpty()) << outOfTurn.mid(0, 5).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(endedWhenTheSongStarted, 300) << "with one entry at a time the transcode waits until every copy is on the player";
    QStringList expected;
    for (int i = 0; i < files.size(); ++i) {
        const QString name = i == 300 ? QStringLiteral("song.ogg") : QFileInfo(files[i]).fileName();
        expected.append(files[i] + " -> " + root + name);
        if (i == 150)
            expected.append("Failed: " + files[i] + ": Could not be read");
    }
    EXPECT_EQ(log.lines().filter(QRegularExpression(" -> |^Failed: ")), expected);
    for (int i = 0; i < 300; ++i) {
        if (i == 150)
            continue;
        EXPECT_EQ(outcome(i), TransferFailure::None) << i;
        EXPECT_EQ(onPlayer(QFileInfo(files[i]).fileName()), ReadFile(files[i], "?")) << i;
    }
    EXPECT_EQ(outcome(150), TransferFailure::CouldNotRead);
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 300) << "299 lyrics, the song, nothing else";
    EXPECT_EQ(form.statusLines().first(), "300 files on the player, 1 failed");
}

// A Stop while many copies wait on the worker: each file is whole on the player and reads
// OK, or is not there at all and reads Stopped; no unfinished file is left behind.
TEST_F(TransferTest, StopAmongManyWaitingCopiesLeavesOnlyWholeFiles)
{
    QStringList files;
    for (int i = 0; i < 400; ++i)
        files.append(source(QStringLiteral("words %1.lrc").arg(i, 3, 10, QLatin1Char('0')), QByteArray(2000, char('a' + i % 26))));
    bool stopped = false;
    QObject::connect(&form.Run(), &TransferRun::entryProgress, &form, [&](int, const QString& figure) {
        if (figure == "writing" && !std::exchange(stopped, true))
            form.Run().StopTransfer();
    });
    drop(files);
    ASSERT_TRUE(stopped);
    int ok = 0, stop = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        if (outcome(i) == TransferFailure::None) {
            ++ok;
            EXPECT_EQ(onPlayer(name), ReadFile(files[i], "?")) << i;
        } else {
            ++stop;
            EXPECT_EQ(outcome(i), TransferFailure::Stopped) << i;
            EXPECT_EQ(onPlayer(name), "<missing>") << i;
        }
    }
    EXPECT_GT(stop, 0);
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), ok) << "no unfinished copy is left";
}

TEST_F(TransferTest, ConvertReachesTheSelectedNameAmongLookAlikes)
{
    const QByteArray bad("bad\xffname.mp3"), lookalike("bad\xef\xbf\xbdname.mp3");
    for (const QByteArray& name : {bad, lookalike}) {
        FILE* f = std::fopen((NativePath(root) + name).constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    listed({lookalike, bad});
    form.fileList()->setSelected(1, true);
    control<QAction>(form, "ConvertKeep")->trigger();
    settle();
    ASSERT_EQ(rendered.size(), 1);
    EXPECT_EQ(NativePath(rendered[0]), NativePath(root) + bad);
    struct stat st {};
    EXPECT_EQ(::stat((NativePath(root) + "bad\xffname.ogg").constData(), &st), 0);
    EXPECT_EQ(st.st_size, 1024);
}

TEST_F(TransferTest, TheRowShowsTheShareEncodedAndTheStatusTheTimeLeftOnceThePaceIsKnown)
{
    const QString a = source("a.mp3"), b = source("b.mp3");
    {
        // GStreamer is loaded first, so that the run's own probe tells b's length (none:
        // it is no audio) within the first wait.
        DurationProbe warm(std::make_shared<media::SourceRecords>());
        QSignalSpy known(&warm, &DurationProbe::durationKnown);
        warm.request(b);
        ASSERT_TRUE(known.wait(30000));
    }
    // a plays 200 s and reaches 60, 120, 180 s after waits of 0.6 s each; b's duration is
    // not known. Each wait first notes what the last progress update showed.
    onRender = [&](int index, scripted::Graph& g) {
        g.waits = index == 0 ? std::deque<scripted::Graph::WaitStep>{{4096, 0}, {4096, 0}, {0, EC_COMPLETE}}
                             : std::deque<scripted::Graph::WaitStep>{{2048, 0}, {0, EC_COMPLETE}};
        g.waitSleepMs = 600;
    };
    QStringList rows, statusLines;
    onWait = [&](int index, scripted::Graph& g) {
        rows << form.fileList()->subItem(form.Run().QueueIndex(), 0);
        statusLines << form.statusLines().second();
        g.durationSeconds = index == 0 ? 200 : -1;
        g.positionSeconds = index == 0 ? 60.0 * g.calls.count("Wait") : 30;
    };
    drop({a, b});

    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1], "4K 30%");
    EXPECT_EQ(statusLines[1], UiText[16]) << "under a second of transcoding: no pace yet";
    EXPECT_EQ(rows[2], "8K 60%");
    // 120 s of audio in about 1.2 s: the 80 s left of a take under a second; b reads as 0 s.
    EXPECT_EQ(statusLines[2], "File 1 of 2, about 5 s left");
    EXPECT_EQ(rows[4], "2K") << "the duration is unknown: the kilobytes alone";
    EXPECT_EQ(statusLines[4], "File 2 of 2, about 5 s left");
    EXPECT_EQ(onPlayer("a.ogg").size(), 8192);
    EXPECT_EQ(onPlayer("b.ogg").size(), 2048);
    EXPECT_EQ(form.statusLines().second(), UiText[3]) << "the idle text once the run is over";
}

TEST_F(TransferTest, EscapeWhileTheFirstFileIsCheckedStartsNothing)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), c = source("c.ogg");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Whatever the check finds, a file that decodes or one that does not.
    QStringList graphCalls;  // outlives the loop: the hook below writes to it
    for (const media::HRESULT found : {media::S_OK, media::VFW_E_UNSUPPORTED_STREAM}) {
        SCOPED_TRACE(found);
        rendered.clear();
        graphCalls.clear();
        onRender = [&](int, scripted::Graph& g) {
            g.renderResult = found;
            QTest::keyClick(&form, Qt::Key_Escape);  // while the check pumps events
        };
        onWait = [&](int, scripted::Graph& g) { graphCalls = g.calls; };
        MessageCapture caseBoxes(form.boxes());
        LogCapture log{form.log()};
        drop({a, b, c});

        EXPECT_TRUE(graphCalls.isEmpty()) << "no stream ran: " << graphCalls.join('\n').toStdString();
        EXPECT_EQ(rendered, QStringList{a});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(outcome(i), TransferFailure::Stopped) << i;
        for (const QString& path : {a, b, c})
            EXPECT_TRUE(log.lines().contains("Stopped: " + path)) << path.toStdString();
        EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
            << "neither the run's own file nor a final one";
        EXPECT_TRUE(caseBoxes.texts.isEmpty()) << "a stopped file is no failure to report: "
                                               << caseBoxes.texts.join('\n').toStdString();
        EXPECT_FALSE(form.Run().QueueBusy());
    }

    // The next drop runs as usual.
    onRender = nullptr;
    onWait = nullptr;
    drop({b});
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
}

TEST_F(TransferTest, FilesDroppedAfterAStopMakeAPassOfTheirOwn)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), late = source("late.mp3");
    onRender = [&](int index, scripted::Graph& g) {
        if (index == 0)
            g.waits = {{1024, 0}, {1024, 0}, {1024, 0}};  // streams until stopped
    };
    onWait = [&](int index, scripted::Graph& g) {
        if (index != 0 || g.calls.count("Wait") != 1)
            return;
        emit control<QMenu>(form, "PopupMenu1")->aboutToShow();
        control<QAction>(form, "Stop1")->trigger();
        drop({late});  // handed over just after the Stop
    };
    QSignalSpy passes(&form.Run(), &TransferRun::finished);
    QList<TransferFailure> firstEntryAtEnd;
    QObject::connect(&form.Run(), &TransferRun::finished, &form, [&] { firstEntryAtEnd << outcome(0); });
    form.Run().WMDropFiles({a, b});
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.size() == 2 && !form.Run().QueueBusy(); }, 5000));
    EXPECT_EQ(firstEntryAtEnd.value(0), TransferFailure::Stopped);
    EXPECT_EQ(rendered, QStringList({a, late})) << "b was stopped; late was not";
    EXPECT_EQ(outcome(0), TransferFailure::None) << "the second pass's own entry";
    EXPECT_EQ(onPlayer("late.ogg").size(), 1024);
    EXPECT_EQ(onPlayer("b.ogg"), "<missing>");
}

TEST_F(TransferTest, PathsThatNameNothingAreNotTaken)
{
    const QString a = source("a.mp3");
    LogCapture log{form.log()};
    drop({QString(), a + QChar(u'\0') + ".txt", a});
    EXPECT_EQ(rendered, QStringList{a});
    EXPECT_EQ(log.lines().filter("Not taken, not a usable path").size(), 2);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(TransferTest, RowsShowTheWholePathAsTooltipAndKeepTheFileNameInView)
{
    const QString folder = "a folder with a name long enough to fill the row on its own and then some more";
    QDir().mkpath(music.filePath(folder));
    const QString a = music.filePath(folder + "/the song.mp3");
    WriteFile(a, "x");
    QString tip, shown;
    onWait = [&](int, scripted::Graph& g) {
        if (g.calls.count("Wait") != 1)
            return;
        form.show();
        QTreeView* view = form.fileList()->reportView();
        const QModelIndex first = view->model()->index(0, 0);
        tip = first.data(Qt::ToolTipRole).toString();
        // What the row paints: its text elided to the caption column's width.
        shown = view->fontMetrics().elidedText(first.data().toString(), view->textElideMode(), view->columnWidth(0) - 30);
    };
    drop({a});
    QTextDocument tipShown;  // a tooltip is read as markup: the path is in it as plain text
    tipShown.setHtml(tip);
    EXPECT_EQ(tipShown.toPlainText(), a);
    EXPECT_TRUE(shown.endsWith("the song.mp3")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(music.path().left(4))) << shown.toStdString();
}

TEST_F(TransferTest, AFolderIsWalkedBesideTheWindowAndItsMusicStillArrives)
{
    // Thousands of files that are not music around one song: the drop returns before the
    // walk is done, the window's thread keeps running, and the song arrives.
    const QString folder = music.filePath("big");
    QDir().mkpath(folder);
    for (int i = 0; i < 5000; ++i)
        QFile(folder + QStringLiteral("/note %1.txt").arg(i)).open(QIODevice::WriteOnly);
    WriteFile(folder + "/words.lrc", "[00:01]la");
    QSignalSpy passes(&form.Run(), &TransferRun::finished);
    LogCapture log{form.log()};
    form.Run().WMDropFiles({folder});
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty()) << "the walk runs off the window's thread";
    ASSERT_TRUE(passes.wait(30000));
    EXPECT_EQ(onPlayer("words.lrc"), "[00:01]la");
    EXPECT_EQ(log.lines().filter("Skipped"), QStringList{"Skipped, not music: 5000 file(s) in " + folder});
    EXPECT_TRUE(log.lines().contains("5000 file(s) in the folders were not music and were skipped."));
}

TEST_F(TransferTest, RowsComeBackWhenTheListIsEmptiedDuringAPass)
{
    const QString a = source("a.mp3"), b = source("b.mp3", "other data");
    QList<QStringList> rows;
    onWait = [&](int index, scripted::Graph& g) {
        if (index != 0 || g.calls.count("Wait") != 1)
            return;
        form.fileList()->clearRows();  // a listing took the list meanwhile
        form.Run().ShowQueueProgress();
        for (const QStringList& row : rowsOf(form.fileList()))
            rows.append({row[0], row[2]});
    };
    drop({a, b});
    EXPECT_EQ(rows, QList<QStringList>({{a, "Transcoding..."}, {b, "Queued..."}}));
    EXPECT_EQ(onPlayer("b.ogg").size(), 1024);
}

// A source another program still writes waits, its row saying so, while the entries after
// it wait their turn; once its writer closes it, it goes with what it holds then. Escape
// ends such a wait: nothing of it reaches the player.
TEST_F(TransferTest, ASourceStillBeingWrittenWaitsForItsWriterAndEscapeEndsTheWait)
{
    const QString dl = source("dl.mp3", QByteArray(300 * 1024, 'a')), b = source("b.mp3");
    const auto rowOf = [this](int index) { return rowsOf(form.fileList()).value(index); };
    const QString waiting = "Waiting: the file is still being written";
    LogCapture log{form.log()};
    {
        QFile writer(dl);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        form.Run().WMDropFiles({dl, b});
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(0).value(2) == waiting; }, 10000)) << rowOf(0).join(" | ").toStdString();
        QTest::qWait(1500);  // rechecked meanwhile, still written
        EXPECT_EQ(rowOf(0).value(2), waiting);
        EXPECT_TRUE(rendered.isEmpty()) << "nothing is taken while its source is written";
        EXPECT_EQ(rowOf(1).value(2), "Queued...");
        ASSERT_EQ(writer.write(QByteArray(700 * 1024, 'b')), 700 * 1024);
    }
    settle();
    EXPECT_EQ(rendered, QStringList({dl, b}));
    EXPECT_EQ(outcome(0), TransferFailure::None);
    EXPECT_EQ(outcome(1), TransferFailure::None);
    EXPECT_TRUE(log.lines().contains("Waiting, still being written: " + dl));
    EXPECT_TRUE(log.lines().contains("No longer being written: " + dl));
    EXPECT_EQ(QFileInfo(dl).size(), 1000 * 1024);

    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QString held = source("held.mp3");
    QFile writer(held);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    form.Run().WMDropFiles({held});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(0).value(2) == waiting; }, 10000));
    QTest::keyClick(&form, Qt::Key_Escape);
    settle();
    EXPECT_EQ(outcome(0), TransferFailure::Stopped);
    EXPECT_EQ(rendered.size(), 2) << "the held file was never checked";
    EXPECT_EQ(onPlayer("held.ogg"), "<missing>");
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList({"b.ogg", "dl.ogg"}));
}
