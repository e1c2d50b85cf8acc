// The transfer queue and the file commands, driven through their real handlers on a
// real window, with a fake drive table and a recording media runner.
#include "app/DebugLog.h"
#include "app/MessageBox.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "support/ScopedTmpfs.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "player/PlayerDetection.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/ScriptedGraph.h"
#include "media/DurationProbe.h"
#include "media/MediaRun.h"
#include "support/TestFiles.h"
#include "transfer/FileCommands.h"
#include "transfer/TransferQueue.h"
#include <QMenu>
#include <QAction>
#include "view/FileList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// The three arguments of one media runner call. A transcode gives the final and the temporary
// path; playback leaves final empty and passes "Play" as the third.
struct Call {
    QString source, final, temporary;
};

// Stands a temporary folder in for player E and replaces the media run with a recorder that writes
// no output. Copies bypass the runner and really happen, so calls counts transcodes and playbacks,
// while copied files are checked on the player itself.
class TransferTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One entry at a time unless a test asks for more.
        qputenv("TUNEWELL_JOBS", "1");
        // Several tests compare the status lines with UiText entries, so the table has to start
        // from its defaults.
        ResetUiTextDefaults();
        drives.plug('E', player.path());
        PlayerDrive = 'E';
        // Names are appended to root directly throughout the tests, so it has to end with a
        // separator.
        root = DriveRoot('E');
        // The call is recorded before the hook runs, so a hook that throws still leaves its entry
        // in calls. The hook gets the zero-based index of that call. Returning true reports
        // success.
        setMediaRunner([this](const QString& s, const QString& f, const QString& t) {
            calls.push_back({s, f, t});
            if (onRun)
                onRun(int(calls.size()) - 1);
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture and is held outside it, so it has to be taken out
        // before the fixture is destroyed.
        setMediaRunner({});
        qunsetenv("TUNEWELL_JOBS");
    }

    // Creates the file in the music folder, away from the player, and returns its full path for
    // use in a drop.
    QString source(const QString& name, const QByteArray& content = "data")
    {
        const QString path = music.filePath(name);
        WriteFile(path, content);
        return path;
    }
    // The fallback text tells a file that is absent from one that is there but empty.
    QByteArray onPlayer(const QString& name) { return ReadFile(root + name, "<missing>"); }
    // Puts the player's listing into the list as the device view would.
    void listed(const QList<QByteArray>& names)
    {
        form.FileList->clearRows();
        // Row i and DeviceFileNames[i] must describe the same file. The caption loses bytes that
        // are not valid UTF-8, while the byte array keeps them, and that is what lets a command
        // reach such a file.
        form.DeviceFileNames.clear();
        for (const QByteArray& n : names) {
            form.DeviceFileNames.append(n);
            form.FileList->setCaption(form.FileList->addRow(), QString::fromUtf8(n));
        }
    }

    // The folders are declared first and therefore destroyed last, after the form and the drive
    // table that refer to them.
    QTemporaryDir player, music;
    FakeDriveTable drives;
    TVornicForm form;
    QString root;
    std::vector<Call> calls;
    // Runs inside a runner call, which makes it the place to act out what happens while a file is
    // transcoding.
    std::function<void(int)> onRun;
};

}  // namespace

// The name is cut at the first mark wherever it stands, not at the last extension: "live.mp3s.wma"
// becomes "live.ogg" because ".mp3" occurs in it. Marks are matched by exact case, so "x.Mp3" has
// none and just gets ".ogg" added.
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
        // Whether a file is copied is decided apart from its name: "e.mp3x.ogg" is copied although
        // its name is cut, and here the case of the extension does not matter. A folder called
        // "dir.ogg" does not make the track in it a copy.
        EXPECT_EQ(IsCopiedUnchanged(c.source), c.copied) << c.source;
    }
    // A mark in the player's own folder name never moves the result out of it.
    EXPECT_EQ(TranscodeName("/media/u/my.mp3player/", "/m/a.wav"), "/media/u/my.mp3player/a.ogg");
}

TEST_F(TransferTest, DropWithoutAPlayerIsIgnored)
{
    // No drive is plugged under Z, so this letter stands for having no player.
    PlayerDrive = 'Z';
    listed({"keep.ogg"});
    WMDropFiles({source("a.mp3")});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(form.TransferQueue.isEmpty());
    // The player's listing must stay as it was; a drop that is ignored may not switch the list
    // over to queue rows.
    EXPECT_EQ(form.FileList->rowCount(), 1);
    EXPECT_EQ(form.FileList->caption(0), "keep.ogg");
}

TEST_F(TransferTest, DroppedFilesAreTranscodedOrCopiedInOrderWithProgressRows)
{
    const QString a = source("a.mp3"), song = source("song.ogg", "ogg bytes"), c = source("c.flac");
    LogCapture log;
    // The rows are gathered during the calls because the queue view is gone once the run is over.
    std::vector<std::vector<QStringList>> rowsSeen;  // per call: rows as [caption, col2, col3]
    onRun = [&](int) {
        std::vector<QStringList> rows;
        for (int r = 0; r < form.FileList->rowCount(); ++r)
            rows.push_back({form.FileList->caption(r), form.FileList->subItem(r, 0), form.FileList->subItem(r, 1)});
        rowsSeen.push_back(rows);
        EXPECT_TRUE(form.QueueBusy);
        EXPECT_EQ(form.FileList->viewStyle(), TFileList::vsReport);
        EXPECT_EQ(form.FileList->columnCaption(0), "Queue");
    };
    // Set beforehand, since the recorder reports no progress of its own; the row being transcoded
    // shows this text in its second column.
    ProgressText = QStringLiteral("12K");
    WMDropFiles({a, song, c});

    // Three files were dropped but the runner sees two, because song.ogg is copied without it.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, a);
    EXPECT_EQ(calls[0].final, root + "a.ogg");
    // The temporary lies in the player's root next to the final file, and its name does not follow
    // that of the source.
    EXPECT_EQ(calls[0].temporary, root + "new_song.ogg");
    EXPECT_EQ(calls[1].final, root + "c.flac.ogg");
    EXPECT_EQ(onPlayer("song.ogg"), "ogg bytes");

    ASSERT_EQ(rowsSeen.size(), 2u);
    EXPECT_EQ(rowsSeen[0][0], QStringList({a, "12K", "Transcoding..."}));
    EXPECT_EQ(rowsSeen[0][1], QStringList({song, "?", "Queued..."}));
    EXPECT_EQ(rowsSeen[0][2], QStringList({c, "?", "Queued..."}));
    // By the second call the first transcode and the copy between the two are both finished, which
    // shows that entries are worked off strictly in the order dropped.
    EXPECT_EQ(rowsSeen[1][0], QStringList({a, "OK", "OK"}));
    EXPECT_EQ(rowsSeen[1][1], QStringList({song, "OK", "OK"}));
    EXPECT_EQ(rowsSeen[1][2][2], "Transcoding...");

    // The copied entry is logged with its transcode name.
    EXPECT_EQ(log.lines(), QStringList({a + " -> " + root + "a.ogg", song + " -> " + root + "song.ogg.ogg",
                                        c + " -> " + root + "c.flac.ogg"}));
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_TRUE(form.TransferQueue.isEmpty());
    // Both status lines are back to their idle texts once the run has ended.
    EXPECT_EQ(StatusLine1, UiText[2]);
    EXPECT_EQ(StatusLine2, UiText[3]);
}

TEST_F(TransferTest, DropsDuringATranscodeJoinTheRunningPass)
{
    const QString a = source("a.mp3"), b = source("b.wav");
    int nested = 0;
    onRun = [&](int i) {
        if (i == 0) {
            // The inner drop must only add to the queue and return. If it started a pass of its
            // own, b would be transcoded in the middle of a.
            WMDropFiles({b});  // arrives while the first transcode pumps events
            // Redraws the rows at once, so that the entry just added can be checked while the
            // first file is still running.
            ShowQueueProgress();
            EXPECT_EQ(form.FileList->subItem(1, 1), "Queued...");
        }
        // Counts the calls that found the queue not marked busy; the expected number is zero.
        nested += form.QueueBusy ? 0 : 1;
    };
    WMDropFiles({a});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].source, b);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_TRUE(form.TransferQueue.isEmpty());
}

TEST_F(TransferTest, ACopyReplacesTheFileOnThePlayerAndNeverTruncatesOnFailure)
{
    QFile old(root + "song.ogg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // A file that was on the player before the run is replaced under its own name. Two files of
    // one name within a single run are treated differently, as the test with dropped folders
    // shows.
    WMDropFiles({source("song.ogg", "new contents")});
    EXPECT_EQ(onPlayer("song.ogg"), "new contents");

    // A source that cannot be read leaves the earlier file whole.
    WMDropFiles({music.filePath("song.ogg") + ".missing.ogg"});
    EXPECT_EQ(onPlayer("song.ogg"), "new contents");
}

TEST_F(TransferTest, AFailingEntryDoesNotStopTheRunOrLeaveItBusy)
{
    const QString a = source("a.mp3"), b = source("b.mp3");
    onRun = [&](int i) {
        // The exception leaves the runner after the call was recorded. The run has to catch it per
        // entry, or b would never start and QueueBusy would stay set, which blocks the later
        // commands.
        if (i == 0)
            throw std::runtime_error("decoder exploded");
    };
    WMDropFiles({a, b});
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_TRUE(form.TransferQueue.isEmpty());
}

TEST_F(TransferTest, EntriesAfterThePlayerIsLostAreNotWrittenAnywhere)
{
    const QString a = source("a.mp3"), b = source("b.ogg");
    onRun = [&](int) {
        // The drive goes while a.mp3 is being transcoded, so the loss is found in the middle of an
        // entry and b.ogg is still waiting.
        drives.unplug('E');
        PlayerDrive = 'Z';
    };
    WMDropFiles({a, b});
    EXPECT_EQ(calls.size(), 1u);
    // Without a player there is no root to put before the name. A bare "b.ogg" would be a relative
    // path and land in the working folder, so that is where the test looks.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("b.ogg")));
    EXPECT_FALSE(form.QueueBusy);
}

TEST_F(TransferTest, DeleteRemovesTheSelectedFilesInRowOrder)
{
    // Each temporary QFile creates an empty file and closes it again at the end of the statement.
    for (const char* n : {"one.ogg", "two.mp3", "three.txt", "four.ogg"})
        QFile(root + n).open(QIODevice::WriteOnly);
    listed({"one.ogg", "two.mp3", "three.txt", "four.ogg"});
    form.FileList->setSelected(0, true);
    form.FileList->setSelected(1, true);
    form.FileList->setSelected(3, true);
    Delete1Click();
    EXPECT_FALSE(QFile::exists(root + "one.ogg"));
    EXPECT_FALSE(QFile::exists(root + "two.mp3"));
    EXPECT_TRUE(QFile::exists(root + "three.txt"));
    EXPECT_FALSE(QFile::exists(root + "four.ogg"));
    // The memo gets one line per file in row order, and the row that was not selected leaves no
    // trace.
    EXPECT_EQ(form.memo1->toPlainText(), "Delete one.ogg\nDelete two.mp3\nDelete four.ogg");
}

TEST_F(TransferTest, DeleteReachesNamesThatAreNotValidUtf8)
{
    static const char bytes[] = "bad\xff\xfe name.ogg";
    // The length is given without the terminating zero, which would otherwise become part of the
    // name.
    const QByteArray raw(bytes, sizeof bytes - 1);
    const QByteArray path = QFile::encodeName(root) + raw;
    // The file is created through the C library with the raw bytes, because a name passed through
    // QString would not keep the invalid ones.
    FILE* f = std::fopen(path.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    listed({raw});
    form.FileList->setSelected(0, true);
    Delete1Click();
    EXPECT_NE(::access(path.constData(), F_OK), 0);
}

TEST_F(TransferTest, ConvertQueuesTheSelectedFilesAndKeepsThem)
{
    for (const char* n : {"a.mp3", "b.wav", "c.ogg"})
        QFile(root + n).open(QIODevice::WriteOnly);
    listed({"a.mp3", "b.wav", "c.ogg"});
    for (int i = 0; i < 3; ++i)
        form.FileList->setSelected(i, true);
    ConvertKeepClick();
    // c.ogg is selected too but needs no transcoding, so it takes the copy path and the runner
    // sees two files.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, root + "a.mp3");
    // The result lands beside its source on the player, under the name cut at the mark.
    EXPECT_EQ(calls[0].final, root + "a.ogg");
    EXPECT_EQ(calls[1].source, root + "b.wav");
    EXPECT_EQ(calls[1].final, root + "b.ogg");
    EXPECT_TRUE(QFile::exists(root + "a.mp3"));
    EXPECT_TRUE(QFile::exists(root + "c.ogg"));  // copied onto itself, unchanged
    EXPECT_EQ(form.memo1->toPlainText(), "Convert a.mp3\nConvert b.wav\nConvert c.ogg");
    EXPECT_FALSE(form.QueueBusy);
}

TEST_F(TransferTest, PlayPlaysEachSelectedFileInTurn)
{
    listed({"a.ogg", "b.ogg", "c.ogg"});
    form.FileList->setSelected(0, true);
    form.FileList->setSelected(2, true);
    Play1Click();
    // Each selected file is a playback of its own. The names need not exist on the player, because
    // the recorder opens nothing.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, root + "a.ogg");
    EXPECT_EQ(calls[0].final, QString());
    EXPECT_EQ(calls[0].temporary, "Play");
    EXPECT_EQ(calls[1].source, root + "c.ogg");
}

TEST_F(TransferTest, CommandsDoNothingWhileATransferRuns)
{
    QFile(root + "a.mp3").open(QIODevice::WriteOnly);
    listed({"a.mp3"});
    form.FileList->setSelected(0, true);
    // Set by hand, so the commands meet a busy queue without a run having to be under way.
    form.QueueBusy = true;
    Delete1Click();
    ConvertKeepClick();
    Play1Click();
    form.QueueBusy = false;
    EXPECT_TRUE(QFile::exists(root + "a.mp3"));
    EXPECT_TRUE(calls.empty());
    // The memo stays empty as well: the commands turn back before they write their first line.
    EXPECT_TRUE(form.memo1->toPlainText().isEmpty());
    EXPECT_EQ(form.FileList->rowCount(), 1);
}

namespace {
// Collects the message boxes a test causes, and puts back the previous handler after.
class MessageCapture {
public:
    // Installing a handler returns the one before it, which is kept for the destructor. The lambda
    // captures this, so the object must stay where it was created.
    MessageCapture()
        : m_previous(setMessageHandler([this](const QString& text) { texts.append(text); }))
    {
    }
    ~MessageCapture() { setMessageHandler(m_previous); }
    // Declared before m_previous and so constructed first; the list is ready by the time the
    // handler that appends to it is installed.
    QStringList texts;

private:
    MessageHandler m_previous;
};

// Takes a snapshot of caption, progress and state per row, which can still be compared after the
// list has changed.
QList<QStringList> rowsOf(TFileList* list)
{
    QList<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows.append({list->caption(r), list->subItem(r, 0), list->subItem(r, 1)});
    return rows;
}
}  // namespace

TEST_F(TransferTest, DropsDuringACopyJoinTheRunWhileTheRowShowsTheCopy)
{
    // Big enough that the copy takes a while, sparse so that it costs no disk.
    const QString big = music.filePath("big.ogg");
    {
        // The inner block closes the file before the drop, so the copy finds it at its full 64
        // MiB.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64 << 20));
    }
    const QString words = source("words.lrc", "[00:01]la");
    bool busyWhenDropped = false;
    QString progressWhenDropped;
    // The first moment the window's event loop runs is inside the copy.
    QTimer::singleShot(0, &form, [&] {
        busyWhenDropped = form.QueueBusy;
        progressWhenDropped = form.FileList->subItem(0, 0);
        // Sent through the window's own signal, the way a drop from the user arrives, rather than
        // by calling the handler.
        emit form.filesDropped({words});
    });
    WMDropFiles({big});
    EXPECT_TRUE(busyWhenDropped);
    // Only the beginning of the text is checked, since how far the copy has come at that moment
    // varies.
    EXPECT_TRUE(progressWhenDropped.startsWith("copying")) << progressWhenDropped.toStdString();
    EXPECT_EQ(FileSizeOf(root + "big.ogg"), std::uint64_t(64) << 20);
    EXPECT_EQ(onPlayer("words.lrc"), "[00:01]la");
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_TRUE(form.TransferQueue.isEmpty());
}

TEST_F(TransferTest, FailedEntriesReadFailedWithTheirReasonAndAreToldOnceAtTheEnd)
{
    const QString bad = source("bad.mp3"), good = source("good.ogg", "ogg"), lost = source("lost.mp3"),
                  after = source("after.ogg", "ogg");
    const QString pipe = music.filePath("pipe.ogg"), missing = music.filePath("missing.lrc");
    // Opening a pipe for reading blocks until somebody writes to it. The entry has to be refused
    // as no audio file, or the run would hang here despite the ".ogg" name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QList<QStringList> rowsAtLoss;
    onRun = [&](int i) {
        // Index 1 is lost.mp3 although it is the fifth entry: the pipe, the missing file and
        // good.ogg never reach the runner.
        if (i == 1) {  // lost.mp3: the player goes while it transcodes
            ShowQueueProgress();
            rowsAtLoss = rowsOf(form.FileList);
            drives.unplug('E');
            PlayerDrive = 'Z';
        }
    };
    // This runner reports failure for every transcode. bad.mp3 fails for that reason alone, while
    // for lost.mp3 the removal of the player takes precedence over it.
    setMediaRunner([&](const QString& s, const QString& f, const QString& t) {
        calls.push_back({s, f, t});
        if (onRun)
            onRun(int(calls.size()) - 1);
        return false;
    });
    MessageCapture boxes;
    LogCapture log;
    WMDropFiles({bad, pipe, missing, good, lost, after});

    ASSERT_EQ(rowsAtLoss.size(), 6);
    const QList<QStringList> expected = {
        {bad, "Failed", "Could not be converted"}, {pipe, "Failed", "Not an audio file"},
        {missing, "Failed", "Could not be read"},  {good, "OK", "OK"},
        {lost, rowsAtLoss[4][1], "Transcoding..."}, {after, "?", "Queued..."},
    };
    EXPECT_EQ(rowsAtLoss, expected);
    EXPECT_EQ(onPlayer("good.ogg"), "ogg");
    EXPECT_EQ(QueueEntryFailure(4), TransferFailure::PlayerRemoved);
    // QueueEntryFailure takes the position within the drop and still answers after the run.
    // after.ogg has the same failure as lost.mp3, but was never started, so the summary words it
    // differently.
    EXPECT_EQ(QueueEntryFailure(5), TransferFailure::PlayerRemoved);

    // One box for the whole run, however many entries failed.
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString summary = boxes.texts.first();
    for (const char* line : {"bad.mp3: Could not be converted", "pipe.ogg: Not an audio file",
                             "missing.lrc: Could not be read", "lost.mp3: Player was removed",
                             "after.ogg: Not copied: player was removed"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(line))) << line << "\n" << summary.toStdString();
    EXPECT_FALSE(summary.contains("good.ogg"));
    EXPECT_TRUE(log.lines().contains("Failed: " + pipe + ": Not an audio file"));
    EXPECT_FALSE(form.QueueBusy);
}

TEST_F(TransferTest, CopiesOntoAFullOrReadOnlyPlayerFailAndLeaveNothing)
{
    // 256 KiB do not fit into 64 KiB but do fit into 1 MiB, so the second case can fail only
    // because the player is read-only.
    const QString song = source("song.ogg", QByteArray(256 * 1024, 'x'));
    const struct { const char* options; bool readOnly; const char* reason; } cases[] = {
        {"size=64k", false, "Player is full"},
        {"size=1m", true, "Player is read-only"},
    };
    for (const auto& c : cases) {
        QTemporaryDir mountPoint;
        // Declared after the folder and so destroyed before it, which lets the mount go before its
        // mount point is removed.
        ScopedTmpfs tmpfs(mountPoint.path(), c.options, c.readOnly);
        if (!tmpfs.mounted())
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
        drives.plug('F', mountPoint.path());
        PlayerDrive = 'F';
        MessageCapture boxes;
        WMDropFiles({song});
        EXPECT_EQ(QueueEntryFailure(0), TransferFailure(c.readOnly ? TransferFailure::PlayerReadOnly
                                                                     : TransferFailure::PlayerFull));
        ASSERT_EQ(boxes.texts.size(), 1) << c.reason;
        EXPECT_TRUE(boxes.texts.first().contains(QString::fromUtf8(c.reason))) << boxes.texts.first().toStdString();
        // Hidden entries are listed too, so a leftover temporary file would be noticed.
        EXPECT_TRUE(QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << c.reason;
        drives.unplug('F');
    }
}

TEST_F(TransferTest, FilesHandedOverDuringAPlaybackWaitForItAndAreThenTransferred)
{
    listed({"a.ogg"});
    form.FileList->setSelected(0, true);
    const QString handed = source("handed.mp3");
    // Like the real run, a second run cannot start while one is going on.
    bool inRun = false;
    setMediaRunner([&](const QString& s, const QString& f, const QString& t) {
        if (inRun)
            return false;
        inRun = true;
        calls.push_back({s, f, t});
        if (t == "Play") {
            form.MyMsgHandler({handed});  // a later start hands over while the box is open
            // Several rounds of events give the handed-over file every chance to start too early;
            // it must still be waiting in the queue.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(form.TransferQueue, QStringList({handed}));
        }
        inRun = false;
        return true;
    });
    Play1Click();
    ASSERT_EQ(calls.size(), 1u);
    // The transfer does not start inside Play1Click. It waits for the event loop, so one round of
    // events has to pass before the second call appears.
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].source, handed);
    EXPECT_EQ(calls[1].final, root + "handed.ogg");
    EXPECT_TRUE(form.TransferQueue.isEmpty());
}

TEST_F(TransferTest, PlayKeepsTheSelectionItStartedWithWhenTheListIsRebuilt)
{
    listed({"a.ogg", "b.ogg", "c.ogg"});
    form.FileList->setSelected(0, true);
    form.FileList->setSelected(2, true);
    onRun = [&](int i) {
        // Rebuilding the list drops rows and selection. Play must go by the names it took at the
        // start, because row 2 no longer exists by then.
        if (i == 0)
            listed({"x.ogg"});  // a new listing while the first file plays
    };
    Play1Click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].source, root + "c.ogg");
}

TEST_F(TransferTest, DroppedFoldersGiveTheirMusicAndSameNamesNeverReplaceEachOther)
{
    QDir().mkpath(music.filePath("One"));
    QDir().mkpath(music.filePath("Two"));
    QDir().mkpath(music.filePath("Pictures"));
    // The two files named song.ogg differ in content, which shows which one reached the player.
    WriteFile(music.filePath("One/song.ogg"), "first");
    WriteFile(music.filePath("One/cover.jpg"), "jpeg");
    WriteFile(music.filePath("One/2 b.mp3"), "mp3");
    WriteFile(music.filePath("One/10 a.mp3"), "mp3");
    WriteFile(music.filePath("Two/song.ogg"), "second");
    WriteFile(music.filePath("Pictures/cover.jpg"), "jpeg");
    MessageCapture boxes;
    LogCapture log;
    emit form.filesDropped({music.filePath("One"), music.filePath("Pictures"), music.filePath("Two")});
    // The signal does not finish the work itself; the folders' files are transferred once events
    // are processed.
    QCoreApplication::processEvents();

    ASSERT_EQ(calls.size(), 2u);
    // Numbers in names sort by value: "2 b" comes before "10 a", where a plain comparison of
    // characters would put "10" first.
    EXPECT_EQ(calls[0].source, music.filePath("One/2 b.mp3"));
    EXPECT_EQ(calls[1].source, music.filePath("One/10 a.mp3"));
    EXPECT_EQ(onPlayer("song.ogg"), "first");
    // Entry 3 is Two/song.ogg, after "2 b", "10 a" and One/song.ogg; the pictures take no place in
    // the queue.
    EXPECT_EQ(QueueEntryFailure(3), TransferFailure::AlreadyOnPlayer);
    EXPECT_TRUE(log.lines().contains("Skipped, not music: " + music.filePath("One/cover.jpg")));
    ASSERT_EQ(boxes.texts.size(), 2);  // the empty folder, then the run's summary
    EXPECT_EQ(boxes.texts[0], "There is no music in the folder " + music.filePath("Pictures") + ".");
    EXPECT_TRUE(boxes.texts[1].contains("song.ogg: Already on the player"));
}

TEST_F(TransferTest, EscapeStopsTheRunAndTheEntriesNotStartedReadStopped)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), c = source("c.ogg"), d = source("d.mp3");
    form.show();
    form.activateWindow();
    // Key events go to an active window, so the test waits for that before it relies on Escape.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    bool stopOfferedDuringRun = false;
    setMediaRunner([&](const QString& s, const QString& f, const QString& t) {
        calls.push_back({s, f, t});
        if (calls.size() == 2) {
            // Opening the menu is what brings its entries up to date. Sending the signal does the
            // same without showing a menu that would wait for the user.
            emit form.PopupMenu1->aboutToShow();
            stopOfferedDuringRun = form.Stop1->isEnabled();
            QTest::keyClick(&form, Qt::Key_Escape);  // the user presses Escape on the window
            return false;  // the stream ends as a user abort
        }
        return true;
    });
    MessageCapture boxes;
    LogCapture log;
    WMDropFiles({a, b, c, d});
    EXPECT_TRUE(stopOfferedDuringRun);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(QueueEntryFailure(1), TransferFailure::Stopped);
    EXPECT_EQ(QueueEntryFailure(2), TransferFailure::Stopped);
    EXPECT_EQ(QueueEntryFailure(3), TransferFailure::Stopped);
    EXPECT_EQ(onPlayer("c.ogg"), "<missing>");
    EXPECT_TRUE(boxes.texts.isEmpty());  // stopping is no failure to report
    EXPECT_TRUE(log.lines().contains("Stopped: " + d));
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_NE(form.FileList->columnCaption(0), QString("Queue"));  // the listing is back

    // Idle again: the entry is there but greyed, and Escape does nothing.
    emit form.PopupMenu1->aboutToShow();
    EXPECT_FALSE(form.Stop1->isEnabled());
    EXPECT_EQ(form.PopupMenu1->actions().first(), form.Stop1);
    QTest::keyClick(&form, Qt::Key_Escape);
    // A stop asked for while idle must not be remembered, or this drop would be stopped before its
    // first file.
    WMDropFiles({a});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TransferTest, StopDuringACopyLeavesNothingOfIt)
{
    const QString big = music.filePath("big.ogg");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // At 256 MiB the copy is still going on when the stop arrives, yet the sparse source takes
        // hardly any disk.
        ASSERT_TRUE(f.resize(256 << 20));
    }
    QTimer::singleShot(0, &form, [] { StopTransfer(); });  // runs inside the copy's wait
    WMDropFiles({big});
    EXPECT_EQ(QueueEntryFailure(0), TransferFailure::Stopped);
    // Neither a partial file under the final name nor a hidden temporary may remain.
    EXPECT_TRUE(QDir(root).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(TransferTest, ConvertReachesTheSelectedNameAmongLookAlikes)
{
    // The byte ff is not valid UTF-8 and is shown as the replacement character, whose encoding is
    // ef bf bd. Both names therefore have the same caption and differ only in their bytes.
    const QByteArray bad("bad\xffname.mp3"), lookalike("bad\xef\xbf\xbdname.mp3");
    for (const QByteArray& name : {bad, lookalike}) {
        FILE* f = std::fopen((NativePath(root) + name).constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The look-alike comes first, so a search by caption would find the wrong file; only the row
    // leads to the right one.
    listed({lookalike, bad});
    form.FileList->setSelected(1, true);
    ConvertKeepClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(NativePath(calls[0].source), NativePath(root) + bad);
    EXPECT_EQ(NativePath(calls[0].final), NativePath(root) + "bad\xffname.ogg");
}

namespace {
// The queue with the real media run over the scripted graph.
class ScriptedTransferTest : public TransferTest {
protected:
    // The base fixture installs its recorder, which is then taken out again so that the real media
    // run is used. calls stays empty in these tests; graph.calls holds what happened.
    void SetUp() override
    {
        TransferTest::SetUp();
        setMediaRunner({});
        // Attached the way the window attaches a player, so that its poll does not take the
        // player for lost while a run pumps events for seconds.
        ActivatePlayerDrive('E');
    }
    void TearDown() override
    {
        TransferTest::TearDown();
        // Released while the scripted runtime still exists, as members are destroyed only after
        // TearDown.
        media::ReleaseMediaRunState();
    }
    // Must be declared before graph, which is a reference into it.
    scripted::ScriptedRuntime runtime;
    scripted::Graph& graph = *runtime.graph;
};
}  // namespace

TEST_F(ScriptedTransferTest, TheRowShowsTheShareEncodedAndTheStatusTheTimeLeftOnceThePaceIsKnown)
{
    const QString a = source("a.mp3"), b = source("b.mp3");
    {
        // GStreamer is loaded first, so that the queue's own probe tells b's length (none:
        // it is no audio) within the first wait.
        DurationProbe warm;
        QSignalSpy known(&warm, &DurationProbe::durationKnown);
        warm.request(b);
        ASSERT_TRUE(known.wait(30000));
    }
    // a plays 200 s and reaches 60, 120, 180 s after waits of 0.6 s each; b's duration is
    // not known. Each wait first notes what the last progress update showed.
    graph.waits = {{4096, 0}, {4096, 0}, {0, media::EC_COMPLETE}, {2048, 0}, {0, media::EC_COMPLETE}};
    // One wait stays under the second needed for a pace and two exceed it, so the estimate first
    // appears in the third snapshot.
    graph.waitSleepMs = 600;
    QStringList rows, statusLines;
    graph.onWait = [&] {
        rows << form.FileList->subItem(form.QueueIndex, 0);
        statusLines << StatusLine2;
        const bool first = form.QueueIndex == 0;
        graph.durationSeconds = first ? 200 : -1;
        // The position follows the number of waits so far, giving 60, 120 and 180 s. Since a
        // snapshot precedes the update, rows[1] shows 60 of 200 s, which is 30 %, and rows[2]
        // shows 120 s, which is 60 %.
        graph.positionSeconds = first ? 60.0 * graph.calls.count("Wait") : 30;
    };
    WMDropFiles({a, b});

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
    EXPECT_EQ(StatusLine2, UiText[3]) << "the idle text once the run is over";
}

TEST_F(ScriptedTransferTest, EscapeWhileTheFirstFileIsCheckedStartsNothing)
{
    const QString a = source("a.mp3"), b = source("b.mp3"), c = source("c.ogg");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Whatever the check finds, a file that decodes or one that does not.
    for (const media::HRESULT found : {media::S_OK, media::VFW_E_UNSUPPORTED_STREAM}) {
        SCOPED_TRACE(found);
        // The recorded calls are counted in each round, so those of the round before have to go.
        graph.calls.clear();
        graph.renderResult = found;
        graph.waits = {{4096, media::EC_COMPLETE}};
        graph.onRender = [&](scripted::Graph&, const QString&) { QTest::keyClick(&form, Qt::Key_Escape); };  // while the check pumps events
        MessageCapture boxes;
        LogCapture log;
        WMDropFiles({a, b, c});

        EXPECT_FALSE(graph.calls.contains("Run")) << graph.calls.join('\n').toStdString();
        // One file was checked. After the stop the queue does not even open b.mp3.
        EXPECT_EQ(graph.calls.filter("RenderFile").size(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QueueEntryFailure(i), TransferFailure::Stopped) << i;
        for (const QString& path : {a, b, c})
            EXPECT_TRUE(log.lines().contains("Stopped: " + path)) << path.toStdString();
        EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
            << "neither the run's own file nor a final one";
        EXPECT_TRUE(boxes.texts.isEmpty()) << "a stopped file is no failure to report: "
                                           << boxes.texts.join('\n').toStdString();
        EXPECT_FALSE(form.QueueBusy);
    }

    // The next drop runs as usual.
    graph.onRender = nullptr;
    graph.renderResult = media::S_OK;
    WMDropFiles({b});
    // The wait script from the last round was never used up, because that run stopped before its
    // graph ran; it supplies these 4096 bytes.
    EXPECT_EQ(onPlayer("b.ogg").size(), 4096);
}
