// The transfer queue and the file commands, driven through their real handlers on a
// real window, with a fake drive table and a recording media runner.
#include "app/DebugLog.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "transfer/FileCommands.h"
#include "transfer/TransferQueue.h"
#include "view/FileList.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Call {
    QString source, final, temporary;
};

class TransferTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetUiTextDefaults();
        drives.plug('E', player.path());
        PlayerDrive = 'E';
        root = DriveRoot('E');
        setMediaRunner([this](const QString& s, const QString& f, const QString& t) {
            calls.push_back({s, f, t});
            if (onRun)
                onRun(int(calls.size()) - 1);
            return true;
        });
    }
    void TearDown() override { setMediaRunner({}); }

    QString source(const QString& name, const QByteArray& content = "data")
    {
        const QString path = music.filePath(name);
        WriteFile(path, content);
        return path;
    }
    QByteArray onPlayer(const QString& name) { return ReadFile(root + name, "<missing>"); }
    // Puts the player's listing into the list as the device view would.
    void listed(const QList<QByteArray>& names)
    {
        form.FileList->clearRows();
        form.DeviceFileNames.clear();
        for (const QByteArray& n : names) {
            form.DeviceFileNames.append(n);
            form.FileList->setCaption(form.FileList->addRow(), QString::fromUtf8(n));
        }
    }

    QTemporaryDir player, music;
    FakeDriveTable drives;
    TVornicForm form;
    QString root;
    std::vector<Call> calls;
    std::function<void(int)> onRun;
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
    PlayerDrive = 'Z';
    listed({"keep.ogg"});
    WMDropFiles({source("a.mp3")});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(form.TransferQueue.isEmpty());
    EXPECT_EQ(form.FileList->rowCount(), 1);
    EXPECT_EQ(form.FileList->caption(0), "keep.ogg");
}

TEST_F(TransferTest, DroppedFilesAreTranscodedOrCopiedInOrderWithProgressRows)
{
    const QString a = source("a.mp3"), song = source("song.ogg", "ogg bytes"), c = source("c.flac");
    LogCapture log;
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
    ProgressText = QStringLiteral("12K");
    WMDropFiles({a, song, c});

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, a);
    EXPECT_EQ(calls[0].final, root + "a.ogg");
    EXPECT_EQ(calls[0].temporary, root + "new_song.ogg");
    EXPECT_EQ(calls[1].final, root + "c.flac.ogg");
    EXPECT_EQ(onPlayer("song.ogg"), "ogg bytes");

    ASSERT_EQ(rowsSeen.size(), 2u);
    EXPECT_EQ(rowsSeen[0][0], QStringList({a, "12K", "Transcoding..."}));
    EXPECT_EQ(rowsSeen[0][1], QStringList({song, "?", "Queued..."}));
    EXPECT_EQ(rowsSeen[0][2], QStringList({c, "?", "Queued..."}));
    EXPECT_EQ(rowsSeen[1][0], QStringList({a, "OK", "OK"}));
    EXPECT_EQ(rowsSeen[1][1], QStringList({song, "OK", "OK"}));
    EXPECT_EQ(rowsSeen[1][2][2], "Transcoding...");

    // The copied entry is logged with its transcode name.
    EXPECT_EQ(log.lines(), QStringList({a + " -> " + root + "a.ogg", song + " -> " + root + "song.ogg.ogg",
                                        c + " -> " + root + "c.flac.ogg"}));
    EXPECT_FALSE(form.QueueBusy);
    EXPECT_TRUE(form.TransferQueue.isEmpty());
    EXPECT_EQ(StatusLine1, UiText[2]);
    EXPECT_EQ(StatusLine2, UiText[3]);
}

TEST_F(TransferTest, DropsDuringATranscodeJoinTheRunningPass)
{
    const QString a = source("a.mp3"), b = source("b.wav");
    int nested = 0;
    onRun = [&](int i) {
        if (i == 0) {
            WMDropFiles({b});  // arrives while the first transcode pumps events
            ShowQueueProgress();
            EXPECT_EQ(form.FileList->subItem(1, 1), "Queued...");
        }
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
        drives.unplug('E');
        PlayerDrive = 'Z';
    };
    WMDropFiles({a, b});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("b.ogg")));
    EXPECT_FALSE(form.QueueBusy);
}

TEST_F(TransferTest, DeleteRemovesTheSelectedFilesInRowOrder)
{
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
    EXPECT_EQ(form.memo1->toPlainText(), "Delete one.ogg\nDelete two.mp3\nDelete four.ogg");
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
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, root + "a.mp3");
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
    form.QueueBusy = true;
    Delete1Click();
    ConvertKeepClick();
    Play1Click();
    form.QueueBusy = false;
    EXPECT_TRUE(QFile::exists(root + "a.mp3"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(form.memo1->toPlainText().isEmpty());
    EXPECT_EQ(form.FileList->rowCount(), 1);
}
