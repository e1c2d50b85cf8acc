/*
 * Takes whole transcodes and playbacks through a scripted DirectShow graph and checks the log, the
 * graph's calls, the files on the player and the reason reported. The script gives, for each wait,
 * the bytes added to the output and the event that comes with them, 0 standing for none. The
 * fixture's run() carries a MediaJob from start to end, notes its failure and keeps the job so
 * that tests can look into it. Playbacks are tested as a bare PlayJob and through the window's
 * Play command with its boxes. Where a test loops over cases, the runtime usually gets a fresh
 * graph for each.
 */
#include "app/MessageBox.h"
#include "app/VornicForm.h"
#include "app/PlayerWatcher.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/WindowControls.h"
#include "support/LogCapture.h"
#include "transfer/FileCommands.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "support/ScriptedGraph.h"
#include "support/TestFiles.h"
#include "job_runner.h"

#include <QMessageBox>
#include <QPushButton>
#include <QLocale>
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// GoogleTest finds PrintTo through the namespace of the argument's type, so this stays at global
// scope. None is printed by name; other values show the text that TransferFailureText gives them.
inline void PrintTo(TransferFailure failure, std::ostream* os)
{
    *os << (failure == TransferFailure::None ? std::string("None") : TransferFailureText(failure).toStdString());
}

using namespace media;

namespace {

class MediaRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetUiTextDefaults();
        form.boxes().setHandler([this](const QString& text) { messages << text; });
        // The window's plays and transcodes go through the scripted graph.
        auto jobs = std::make_unique<MediaJobFactory>(form.log(), runtime);
        // The options move over from the factory being replaced, and must be read before
        // setJobFactory lets it go. Through them the window's quality slider keeps reaching the
        // encoder.
        jobs->setMediaOptions(form.Run().jobFactory().mediaOptions());
        form.Run().setJobFactory(std::move(jobs));
        source = QStringLiteral("/music/My Song.mp3");
        final = player.filePath(QStringLiteral("My Song.ogg"));
        // Only a pattern for the job, which makes an unused name of its own from it and leaves a
        // file of exactly this name alone.
        temporary = player.filePath(QStringLiteral("new_song.ogg"));
    }
    void TearDown() override
    {
        // The job works on the form's log and the runtime, so it is ended while both still exist.
        job.reset();
    }

    bool run() { return run(source, final, temporary); }
    // Runs a job with the options the window's job factory hands out, to its end; failure
    // tells why it failed.
    bool run(const QString& from, const QString& to, const QString& temporaryName)
    {
        // Read anew for each run, so a slider moved just before the run takes effect.
        MediaJobOptions options = form.Run().jobFactory().mediaOptions();
        options.stallWindow = stallWindow;
        job = std::make_unique<MediaJob>(from, to, temporaryName, QString(), form.log(), runtime, options);
        const testjobs::JobEnd end = testjobs::RunJob(*job);
        // Checked for each run made here: the job does end, and not from within start(), so its
        // owner can finish setting up before the end is reported.
        EXPECT_TRUE(end.ended);
        EXPECT_FALSE(end.doneInsideStart);
        // The end carries a reason that counts only when the job failed, so success is turned into
        // None here.
        failure = end.ok ? TransferFailure::None : end.failure;
        return end.ok;
    }
    // The file the multiplexer was told to write (the run's own temporary file).
    QString written() const
    {
        // Null before the first run, or when the multiplexer is not the scripted kind; the name is
        // then empty.
        const auto mux = job ? std::dynamic_pointer_cast<scripted::MuxFilter>(job->oggMux()) : nullptr;
        return mux ? mux->fileName : QString();
    }
    // Hidden files are listed too, because the job's temporary file starts with a dot and a
    // leftover would otherwise go unseen.
    QStringList playerFiles() const { return QDir(player.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); }

public:
    FakeDriveTable drives;
    TVornicForm form{drives};
    scripted::ScriptedRuntime runtime;
    // Bound to the graph the runtime starts with. A test that puts another graph in runtime.graph
    // must go through runtime.graph from then on, since the old one may be destroyed by the
    // exchange.
    scripted::Graph& graph = *runtime.graph;
    LogCapture log{form.log()};
    QStringList messages;
    QTemporaryDir player;
    QString source, final, temporary;
    // A minute keeps scripted runs from counting as stalled; the test of stalls lowers it to 40
    // ms.
    std::chrono::milliseconds stallWindow{60000};
    // Outlives its run, so that a test can still read its filters, event code and status line.
    std::unique_ptr<MediaJob> job;
    // Starts as a failure, so that a test which reads it without a run does not see success.
    TransferFailure failure = TransferFailure::Other;
};

// Logged whenever a job lets its graph go, after success and failure alike; "Done." follows where
// it is logged at all.
const QStringList CleanUp{"Clear DirectShow graph...", "Release COM interface objects"};

// The log from creating the graph to rendering the file when both steps give S_OK, which is
// printed as eight hexadecimal digits.
QStringList setUpLines(const QString& source)
{
    return {"Open COM interface for DirectShow",
            "Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x00000000",
            "Ask DirectShow to build graph for " + source,
            "Graph HResult (0=OK): 0x00000000"};
}

// The log of turning a playing graph into a converting one: the renderer goes, and the encoder and
// the multiplexer take its place behind the decoder. The temporary name is the path in the
// player's folder, not the one the sink was handed.
QStringList surgeryLines(const QString& temporary)
{
    return {"Remove last filter from graph and replace with Ogg writer",
            "Remove Filter: Direct Sound Renderer",
            "Now the last filter in graph is MPEG Audio Decoder",
            "Set Encode Settings",
            "Converting to temporary file name " + temporary,
            "Connect Vorbis Encode Filter and Ogg Mux Filter",
            "Connection HResult (0=OK): 0x00000000"};
}

TEST_F(MediaRunTest, TranscodeWritesEveryLineInOrderAndMovesTheResult)
{
    // The sizes add up over the waits: 4096 bytes are 4 KiB, 1024 more make 5, and the last wait
    // brings only the completion. Hence the logged 4, 5 and 5 KiB and a result of 5120 bytes.
    graph.waits = {{4096, 0}, {1024, 0}, {0, EC_COMPLETE}};

    EXPECT_TRUE(run());

    // The output went to a file of the run's own beside the name it was given, which the
    // sink reached through the player's folder held open, not through its path.
    const QString temporary = player.path() + '/' + written().section('/', -1);
    // A dot, new_song from the name given, six characters that differ from run to run, and .part
    // for the given extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(player.path())
                                   + QStringLiteral("/\\.new_song-[A-Za-z0-9]{6}\\.part$"))
                    .match(temporary)
                    .hasMatch())
        << written().toStdString();
    // On Linux such a path goes through an open descriptor, so it keeps leading to the same folder
    // even if that folder is renamed meanwhile.
    EXPECT_TRUE(written().startsWith(QStringLiteral("/proc/self/fd/"))) << written().toStdString();
    const QStringList expected = setUpLines(source) + surgeryLines(temporary)
        + QStringList{"Run DirectShow graph...",
                      "  WaitForCompletion: 0, File Size is: 4 KiB.",
                      "  WaitForCompletion: 0, File Size is: 5 KiB.",
                      "  WaitForCompletion: 1, File Size is: 5 KiB.",
                      "Completed, File Size is: 5 KiB.",
                      "Rename to new file name " + final}
        + CleanUp + QStringList{"Done."};
    EXPECT_EQ(log.lines(), expected);
    // The order is part of the check. A filter must be in the graph before its pins can be
    // connected, so each AddFilter stands before its ConnectDirect. The renderer must go before
    // the encoder can have the decoder's output pin. At the end the graph is stopped before its
    // filters are taken out, from the multiplexer back to the source.
    EXPECT_EQ(graph.calls, (QStringList{
        "Stop", "AddFilter Direct Sound Renderer", "RenderFile " + source,
        "RemoveFilter Direct Sound Renderer", "AddFilter Vorbis Encode Filter",
        "ConnectDirect MPEG Audio Decoder.Out -> Vorbis Encode Filter.in", "AddFilter Ogg Mux Filter",
        "ConnectDirect Vorbis Encode Filter.out -> Ogg Mux Filter.in", "Run", "Wait", "Wait", "Wait", "Stop",
        "RemoveFilter Ogg Mux Filter", "RemoveFilter Vorbis Encode Filter", "RemoveFilter MPEG Audio Decoder",
        "RemoveFilter " + source}));
    EXPECT_EQ(ReadFile(final).size(), 5120);
    EXPECT_EQ(playerFiles(), QStringList{"My Song.ogg"}) << "nothing else is left on the player";
    EXPECT_EQ(failure, TransferFailure::None);
    EXPECT_EQ(job->statusLine(), UiText[15] + Isolated("My Song.mp3") + "... 5K done...");
    EXPECT_TRUE(messages.isEmpty());
    // Only the graph and its control are let go; the rest is kept until the job goes.
    EXPECT_FALSE(job->graph());
    EXPECT_FALSE(job->mediaControl());
    EXPECT_TRUE(job->mediaEvent() && job->vorbisEncoder() && job->oggMux() && job->fileSink() && job->encodeSettings()
                && job->sourcePin());
    EXPECT_EQ(job->eventCode(), EC_COMPLETE);
}

TEST_F(MediaRunTest, SizesAreWholeKiB)
{
    // Sizes are rounded down: 1023 bytes log as 0 KiB and 1024 as 1 KiB. The smaller file still
    // counts as a success, because it is not empty.
    for (const auto& [bytes, kib] : {std::pair{1023, "0"}, std::pair{1024, "1"}}) {
        SCOPED_TRACE(bytes);
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graph->waits = {{bytes, EC_COMPLETE}};
        // The result of the pass before would make this run fail, since an existing file is not
        // replaced.
        QFile::remove(final);
        LogCapture lines{form.log()};
        EXPECT_TRUE(run());
        EXPECT_TRUE(lines.lines().contains(QStringLiteral("  WaitForCompletion: 1, File Size is: %1 KiB.").arg(kib)));
        EXPECT_TRUE(lines.lines().contains(QStringLiteral("Completed, File Size is: %1 KiB.").arg(kib)));
    }
}

TEST_F(MediaRunTest, QualityIsTheRawScrollBarPosition)
{
    // The slider's value reaches the encoder unscaled, negative values included: -10 arrives as
    // -10.
    for (int position : {10, -10, 100}) {
        SCOPED_TRACE(position);
        form.qualitySlider()->setValue(position);
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graph->waits = {{100, EC_COMPLETE}};
        QFile::remove(final);
        EXPECT_TRUE(run());
        ASSERT_TRUE(job->vorbisEncoder());
        const auto encoder = std::dynamic_pointer_cast<scripted::EncoderFilter>(job->vorbisEncoder());
        // The list holds the values the encoder was given, so a single entry also shows that the
        // quality is set once per run.
        EXPECT_EQ(encoder->qualities, std::vector<std::int32_t>{position});
    }
}

TEST_F(MediaRunTest, PlayRunsUntilStoppedWithoutTouchingFiles)
{
    // A file called "Play" in the current folder must not be measured.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(player.path());
    // If the playback took "Play" for an output file, the log would show 4 KiB instead of the 0
    // KiB expected below.
    WriteFile(player.filePath(QStringLiteral("Play")), QByteArray(4096, 'p'));
    QStringList callsWhenPlaying;
    PlayJob play(source, runtime, form.log());
    // Copies the calls at the moment of the signal, since by the end of the playback Stop and the
    // removals have been added.
    QObject::connect(&play, &PlayJob::playing, [&] { callsWhenPlaying = graph.calls; });

    const testjobs::PlayEnd end = testjobs::RunPlay(play);
    // Comes before the ASSERT, which would leave the test on failure and skip the way back to the
    // old folder.
    QDir::setCurrent(oldCwd);

    ASSERT_TRUE(end.ended);
    EXPECT_FALSE(end.endedInsideStart);
    EXPECT_EQ(end.failure, TransferFailure::None);
    EXPECT_TRUE(messages.isEmpty()) << "the job opens no box itself";
    EXPECT_EQ(callsWhenPlaying.last(), "Run");  // playing once it says so
    EXPECT_EQ(log.lines(), (setUpLines(source) + QStringList{"Run DirectShow graph...", "Completed, File Size is: 0 KiB."}
                            + CleanUp + QStringList{"Done."}));
    // A playback does not wait for completion the way a transcode does; it lasts until it is
    // stopped.
    EXPECT_FALSE(graph.calls.contains("Wait"));
    EXPECT_EQ(QDir(player.path()).entryList(QDir::Files), QStringList{"Play"});
}

// These cases fail before the graph runs. Each must still take its filters out and log the
// clean-up, and the line just before the clean-up shows how far the job got.
TEST_F(MediaRunTest, EarlyEndsFailWithoutDoneOrOutput)
{
    struct Case {
        const char* what;
        std::function<void(MediaRunTest&)> arrange;
        TransferFailure failure;
        QString lastLineBeforeCleanUp;
    };
    const Case cases[] = {
        {"no decoder", [](MediaRunTest& t) { t.runtime.graph->renderResult = VFW_E_CANNOT_RENDER; },
         TransferFailure::NotAudio, "Graph HResult (0=OK): 0x80040218"},
        {"render throws", [](MediaRunTest& t) { t.runtime.graph->renderThrows = true; }, TransferFailure::Other,
         "Ask DirectShow to build graph for /music/My Song.mp3"},
        {"no encoder", [](MediaRunTest& t) { t.runtime.unregister(CLSID_VorbisEncoder); }, TransferFailure::NoEncoder,
         "Now the last filter in graph is MPEG Audio Decoder"},
        {"no multiplexer", [](MediaRunTest& t) { t.runtime.unregister(CLSID_OggMux); }, TransferFailure::NoEncoder,
         "Now the last filter in graph is MPEG Audio Decoder"},
        {"connection refused",
         [](MediaRunTest& t) {
             // Both filters are there and were added, but the last link of the chain, encoder to
             // multiplexer, is refused.
             t.runtime.graph->connectResults["Vorbis Encode Filter.out -> Ogg Mux Filter.in"] = VFW_E_CANNOT_CONNECT;
         },
         TransferFailure::Other, "This file could not be converted"},
        {"no graph", [](MediaRunTest& t) { t.runtime.graphResult = REGDB_E_CLASSNOTREG; }, TransferFailure::Other,
         "This file could not be converted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The runtime is shared by the cases, so whatever one of them may have changed is put back
        // first: the graph, the result of creating it, and the two classes that unregister() takes
        // away.
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graphResult = S_OK;
        runtime.setFactory(CLSID_VorbisEncoder, [] { return std::make_shared<scripted::EncoderFilter>(); });
        runtime.setFactory(CLSID_OggMux, [] { return std::make_shared<scripted::MuxFilter>(); });
        c.arrange(*this);
        messages.clear();
        LogCapture lines{form.log()};

        EXPECT_FALSE(run());

        const QStringList got = lines.lines();
        // Guards the index size() - 3 used below.
        ASSERT_GE(got.size(), 3);
        EXPECT_EQ(got.mid(got.size() - 2), CleanUp);
        EXPECT_EQ(got[got.size() - 3], c.lastLineBeforeCleanUp);
        // A missing encoder or multiplexer gives the same reason, while a refused connection is
        // only Other.
        EXPECT_EQ(failure, c.failure);
        EXPECT_TRUE(messages.isEmpty()) << "the job opens no box: its owner tells the outcome";
        EXPECT_FALSE(runtime.graph->calls.contains("Run"));
        EXPECT_FALSE(QFile::exists(final));
        EXPECT_TRUE(runtime.graph->filters.empty());
        EXPECT_FALSE(job->graph());
    }
}

TEST_F(MediaRunTest, FailuresWhileRunningRemoveThePartialFileAndLeaveFinalAlone)
{
    struct Case {
        const char* what;
        std::function<void(scripted::Graph&)> arrange;
        QString lastWaitLine;  // empty: no wait
    };
    // The number after WaitForCompletion is the event code: 1 complete, 2 user abort, 3 error
    // abort, 0 nothing yet. In the first case 2048 + 512 = 2560 bytes, logged as 2 KiB. The
    // stalling case adds 100 bytes once and then nothing, so with waits of 5 ms the 40 ms window
    // is used up after about eight of them.
    const Case cases[] = {
        {"stream aborts", [](scripted::Graph& g) { g.waits = {{2048, 0}, {512, EC_ERRORABORT}}; },
         "  WaitForCompletion: 3, File Size is: 2 KiB."},
        {"user abort", [](scripted::Graph& g) { g.waits = {{2048, EC_USERABORT}}; },
         "  WaitForCompletion: 2, File Size is: 2 KiB."},
        {"graph cannot start", [](scripted::Graph& g) { g.runResult = E_FAIL; }, {}},
        {"stalls", [](scripted::Graph& g) { g.waits = {{100, 0}}; g.waitSleepMs = 5; },
         "  WaitForCompletion: 0, File Size is: 0 KiB."},
        {"completes empty", [](scripted::Graph& g) { g.waits = {{0, EC_COMPLETE}}; },
         "  WaitForCompletion: 1, File Size is: 0 KiB."},
    };
    // Short, so that the stalling case ends quickly; the other cases bring their end within one or
    // two waits.
    stallWindow = std::chrono::milliseconds(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime.graph = std::make_shared<scripted::Graph>();
        c.arrange(*runtime.graph);
        LogCapture lines{form.log()};

        EXPECT_FALSE(run());

        const QStringList got = lines.lines();
        // A failed run logs its message first, then the clean-up, and nothing after that.
        EXPECT_EQ(got.mid(got.size() - 3), QStringList{"This file could not be converted"} + CleanUp);
        if (!c.lastWaitLine.isEmpty()) {
            EXPECT_TRUE(got.contains(c.lastWaitLine));
        }
        EXPECT_FALSE(got.contains("Done."));
        EXPECT_FALSE(got.contains("Rename to new file name " + final));
        // The second Stop is expected even where Run itself failed.
        EXPECT_EQ(runtime.graph->calls.filter("Stop").size(), 2);  // before rendering, and to end
        EXPECT_TRUE(playerFiles().isEmpty()) << "the partial file is removed";
    }
}

// The conversion runs to its end and only the final rename fails, because it must not replace a
// file. That outcome has a reason of its own, and unlike the failures above the log still closes
// with "Done.".
TEST_F(MediaRunTest, ExistingFinalIsKeptAndTheResultIsRemoved)
{
    WriteFile(final, "earlier");
    graph.waits = {{3000, EC_COMPLETE}};

    EXPECT_FALSE(run());

    EXPECT_EQ(ReadFile(final), "earlier");
    EXPECT_EQ(playerFiles(), QStringList{"My Song.ogg"}) << "the new result does not stay behind";
    EXPECT_EQ(failure, TransferFailure::AlreadyOnPlayer);
    const QStringList got = log.lines();
    const QStringList expected = QStringList{"Rename to new file name " + final, "Cannot rename to " + final + ": File exists"}
        + CleanUp + QStringList{"Done."};
    // Five lines: two about the rename, two of clean-up, and "Done.".
    EXPECT_EQ(got.mid(got.size() - 5), expected);
}

TEST_F(MediaRunTest, FilesAlreadyAtTheTemporaryNameAreNeverTouched)
{
    // A song of the user's called "new_song.ogg", a link of that name to a file elsewhere,
    // and leftovers of an earlier run that was killed.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
    WriteFile(target, "outside the player");
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "link" : "file");
        // Clears what the pass before left at both names: the link could not be made over an
        // existing file, and an existing result would make the run fail.
        QFile::remove(temporary);
        QFile::remove(final);
        if (asLink)
            ASSERT_TRUE(QFile::link(target, temporary));
        else
            WriteFile(temporary, "the user's own song");
        // Resembles a leftover of another run; the job must neither write to it nor tidy it away.
        WriteFile(player.filePath(QStringLiteral("new_song-AAAAAA.ogg")), "leftover");
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graph->waits = {{2048, 0}, {1024, EC_COMPLETE}};

        EXPECT_TRUE(run());

        EXPECT_EQ(ReadFile(final).size(), 3072);
        // Had the job opened the name it was given, its output would have gone through the link
        // into this file.
        EXPECT_EQ(ReadFile(target), "outside the player");
        if (asLink)
            EXPECT_TRUE(QFileInfo(temporary).isSymLink());
        else
            EXPECT_EQ(ReadFile(temporary), "the user's own song");
        EXPECT_EQ(ReadFile(player.filePath(QStringLiteral("new_song-AAAAAA.ogg"))), "leftover");
        EXPECT_NE(written(), temporary);
    }
}

TEST_F(MediaRunTest, EachFailureTellsItsReason)
{
    struct Case {
        const char* what;
        std::function<void(MediaRunTest&)> arrange;
        TransferFailure reason;
    };
    // The reason comes from the result of the step that failed: the render result before the run,
    // and the abort result when the event is EC_ERRORABORT. An abort without a result of its own
    // gives Other.
    const Case cases[] = {
        {"no decoder", [](MediaRunTest& t) { t.runtime.graph->renderResult = VFW_E_CANNOT_RENDER; }, TransferFailure::NotAudio},
        {"source gone", [](MediaRunTest& t) { t.runtime.graph->renderResult = VFW_E_NOT_FOUND; }, TransferFailure::CouldNotRead},
        {"source unreadable", [](MediaRunTest& t) { t.runtime.graph->renderResult = STG_E_ACCESSDENIED; },
         TransferFailure::CouldNotRead},
        {"read error while rendering", [](MediaRunTest& t) { t.runtime.graph->renderResult = STG_E_READFAULT; },
         TransferFailure::CouldNotRead},
        {"no encoder", [](MediaRunTest& t) { t.runtime.unregister(CLSID_VorbisEncoder); }, TransferFailure::NoEncoder},
        {"disk full while writing",
         [](MediaRunTest& t) {
             t.runtime.graph->waits = {{2048, 0}, {0, EC_ERRORABORT}};
             t.runtime.graph->abortResult = STG_E_MEDIUMFULL;
         },
         TransferFailure::PlayerFull},
        {"read error while running",
         [](MediaRunTest& t) {
             t.runtime.graph->waits = {{2048, EC_ERRORABORT}};
             t.runtime.graph->abortResult = STG_E_READFAULT;
         },
         TransferFailure::CouldNotRead},
        {"player pulled out while writing",
         [](MediaRunTest& t) {
             // The folder vanishes during the second wait. A write fault together with a folder
             // that is no longer there is reported as the player being removed.
             t.runtime.graph->waits = {{2048, 0}, {0, EC_ERRORABORT}};
             t.runtime.graph->abortResult = STG_E_WRITEFAULT;
             t.runtime.graph->onWait = [&t] {
                 if (t.runtime.graph->calls.count("Wait") == 2)
                     QDir(t.player.path()).removeRecursively();
             };
         },
         TransferFailure::PlayerRemoved},
        {"decoding failed", [](MediaRunTest& t) { t.runtime.graph->waits = {{2048, EC_ERRORABORT}}; }, TransferFailure::Other},
        {"stopped", [](MediaRunTest& t) { t.runtime.graph->waits = {{2048, EC_USERABORT}}; }, TransferFailure::Stopped},
        {"output not completed on stop",
         [](MediaRunTest& t) {
             // Completion is not yet success: the last of the output may be written only on Stop,
             // so a failure of that Stop decides the outcome.
             t.runtime.graph->waits = {{2048, EC_COMPLETE}};
             t.runtime.graph->stopAfterRunResult = STG_E_MEDIUMFULL;
             t.runtime.graph->abortResult = STG_E_MEDIUMFULL;
         },
         TransferFailure::PlayerFull},
        {"player folder gone before the run",
         [](MediaRunTest& t) { QDir(t.player.path()).removeRecursively(); }, TransferFailure::PlayerRemoved},
        {"name refused by the player",
         [](MediaRunTest& t) {
             t.runtime.graph->waits = {{2048, EC_COMPLETE}};
             // 300 letters and ".ogg" make 304 bytes, more than the 255 that common Linux file
             // systems allow for a name. The conversion succeeds, the rename is refused, and the
             // result has to be removed.
             t.final = t.player.filePath(QString(300, QLatin1Char('n')) + QStringLiteral(".ogg"));
         },
         TransferFailure::NameNotAllowed},
    };
    // One case changes final, so the usual name is kept here and restored before each case.
    const QString finalName = final;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the cases delete the player's folder; this makes it again for the next one.
        QDir().mkpath(player.path());
        final = finalName;
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graphResult = S_OK;
        runtime.setFactory(CLSID_VorbisEncoder, [] { return std::make_shared<scripted::EncoderFilter>(); });
        c.arrange(*this);

        EXPECT_FALSE(run());

        EXPECT_EQ(failure, c.reason);
        // Holds for the cases without a folder as well, since a folder that does not exist lists
        // no files.
        EXPECT_TRUE(playerFiles().isEmpty()) << playerFiles().join(' ').toStdString();
    }
    // After all these failures an ordinary run succeeds, so none of them leaves anything behind in
    // the fixture that spoils the next job.
    final = finalName;
    runtime.graph = std::make_shared<scripted::Graph>();
    runtime.graph->waits = {{100, EC_COMPLETE}};
    EXPECT_TRUE(run());
    EXPECT_EQ(failure, TransferFailure::None);
}

TEST_F(MediaRunTest, TheRunKeepsItsOwnCopiesOfThePathsItWasGiven)
{
    // The queue hands over entries of a list that drops can grow (and so move) while the
    // job runs on from the event loop. The job must not read them again afterwards.
    QStringList entries{source, final, temporary};
    graph.waits = {{1024, 0}, {1024, EC_COMPLETE}};
    // Runs in the middle of the job. Clearing and squeezing frees the list's storage, and a
    // thousand new entries are likely to reuse it, so a job that had kept references would now
    // read other paths.
    graph.onWait = [&] {
        entries.clear();
        entries.squeeze();
        for (int i = 0; i < 1000; ++i)
            entries << QStringLiteral("/music/dropped meanwhile %1.mp3").arg(i);
    };

    // These are references into the list, and run() passes them on as such; the job has to copy
    // them when it is made.
    EXPECT_TRUE(run(entries[0], entries[1], entries[2]));

    EXPECT_EQ(ReadFile(final).size(), 2048);
    EXPECT_TRUE(log.lines().contains("Rename to new file name " + final));
    EXPECT_EQ(job->statusLine(), UiText[15] + Isolated("My Song.mp3") + "... 2K done...");
}

TEST_F(MediaRunTest, MultiplexerWithoutFileSinkIsLoggedAndFails)
{
    runtime.setFactory(CLSID_OggMux, [] {
        return std::make_shared<scripted::Filter>(QString(), std::vector<scripted::PinSpec>{{"in", PINDIR_INPUT}});
    });
    runtime.setFactory(CLSID_VorbisEncoder, [] {
        return std::make_shared<scripted::Filter>(QString(), std::vector<scripted::PinSpec>{{"in", PINDIR_INPUT}, {"out", PINDIR_OUTPUT}});
    });
    graph.waits = {{0, EC_COMPLETE}};

    EXPECT_FALSE(run());

    const QStringList got = log.lines();
    EXPECT_TRUE(got.contains("Cannot write output file"));
    EXPECT_FALSE(got.contains("Set Encode Settings"));
    EXPECT_TRUE(got.contains("Run DirectShow graph..."));
    EXPECT_FALSE(QFile::exists(final));
}

// Several jobs run beside each other, each on a graph of its own: one's decode check
// does not wait for another's, and a job started while another streams leaves it alone.
TEST_F(MediaRunTest, JobsCheckAndStreamBesideEachOther)
{
    auto slowCheck = std::make_shared<scripted::Graph>();
    slowCheck->renderDelayMs = 600000;  // a check that would outlast the test
    auto quick = std::make_shared<scripted::Graph>();
    quick->waits = {{1024, 0}, {1024, EC_COMPLETE}};
    // Graphs are handed out in the order they are asked for, so the job started first gets
    // slowCheck. There are two entries for two jobs; front() on an empty queue would be undefined.
    std::deque<std::shared_ptr<scripted::Graph>> next{slowCheck, quick};
    runtime.newGraph = [&] {
        auto g = next.front();
        next.pop_front();
        return g;
    };
    // Both jobs get the same temporary name, which is no conflict because each makes a file name
    // of its own from it.
    MediaJob slow(QStringLiteral("/music/slow.mp3"), player.filePath("slow.ogg"), temporary, QString(), form.log(), runtime);
    MediaJob fast(source, final, temporary, QString(), form.log(), runtime);
    bool slowDone = false;
    slow.start([&](bool, TransferFailure) { slowDone = true; });
    // Makes sure that the slow job is inside its check before the fast one starts; otherwise the
    // two might simply run one after the other.
    ASSERT_TRUE(testjobs::WaitUntil([&] { return slowCheck->checksRunning == 1; }));

    const testjobs::JobEnd end = testjobs::RunJob(fast);

    EXPECT_TRUE(end.ok);
    EXPECT_EQ(ReadFile(final).size(), 2048);
    EXPECT_EQ(slowCheck->checksRunning, 1) << "the first check is still under way";
    EXPECT_FALSE(slowDone);
    EXPECT_FALSE(slowCheck->calls.contains("Wait"));
    // Stopping breaks off the check. Its end is awaited because the callback writes to slowDone, a
    // local that is destroyed before the job is.
    slow.stop();
    ASSERT_TRUE(testjobs::WaitUntil([&] { return slowDone; }, 5000));
    EXPECT_FALSE(QFile::exists(player.filePath("slow.ogg")));
}

// A playback plays until it is stopped, and reports that it plays (and whether it can be
// heard) without opening a box; its end comes from the event loop, after the stop.
TEST_F(MediaRunTest, APlayPlaysUntilStoppedAndOpensNoBoxItself)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "no audio device" : "an audio device");
        form.boxes().setHandler({});  // real boxes, were any opened
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graph->silent = silent;
        PlayJob play(source, runtime, form.log());
        // Both stay empty until their signal has come, which tells "not yet" from an answer of
        // false or None.
        std::optional<bool> audible;
        std::optional<TransferFailure> ended;
        // Connected before start(), so that no signal can be missed.
        QObject::connect(&play, &PlayJob::playing, [&](bool heard) { audible = heard; });
        QObject::connect(&play, &PlayJob::ended, [&](TransferFailure why) { ended = why; });
        play.start();
        ASSERT_TRUE(testjobs::WaitUntil([&] { return audible.has_value(); }));
        EXPECT_EQ(*audible, !silent);
        EXPECT_EQ(runtime.graph->calls.last(), "Run");
        // Gives a box that would open from the event loop the chance to appear before the windows
        // are searched.
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible()) << "a box opened";
        EXPECT_FALSE(ended);
        play.stop();
        EXPECT_FALSE(ended) << "the end comes from the event loop";
        ASSERT_TRUE(testjobs::WaitUntil([&] { return ended.has_value(); }, 5000));
        EXPECT_EQ(*ended, TransferFailure::None);
        // Looks only from the last Run onwards, because a job also calls Stop before it renders
        // and that one must not count.
        EXPECT_TRUE(runtime.graph->calls.mid(runtime.graph->calls.lastIndexOf("Run")).contains("Stop"));
    }
}

// A playback stopped while its file is still being checked never plays and tells nothing:
// it ends as stopped, with no refusal.
TEST_F(MediaRunTest, APlayStoppedDuringItsCheckEndsQuietly)
{
    runtime.graph->renderDelayMs = 600000;  // a check that would outlast the test
    PlayJob play(source, runtime, form.log());
    bool played = false;
    bool refused = false;
    std::optional<TransferFailure> ended;
    QObject::connect(&play, &PlayJob::playing, [&] { played = true; });
    QObject::connect(&play, &PlayJob::refused, [&] { refused = true; });
    QObject::connect(&play, &PlayJob::ended, [&](TransferFailure why) { ended = why; });
    play.start();
    // The stop has to arrive during the check; before it or after it, another path would be
    // tested.
    ASSERT_TRUE(testjobs::WaitUntil([&] { return runtime.graph->checksRunning == 1; }));
    play.stop();
    ASSERT_TRUE(testjobs::WaitUntil([&] { return ended.has_value(); }, 5000));
    // Stopped, where a playback that was already playing ends with None when it is stopped.
    EXPECT_EQ(*ended, TransferFailure::Stopped);
    EXPECT_FALSE(played);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(runtime.graph->calls.contains("Run"));
    EXPECT_TRUE(messages.isEmpty());
}

// The visible play boxes.
QList<QMessageBox*> PlayBoxes()
{
    // Hidden boxes are passed over, because a closed one may stay among the top-level widgets
    // until it is deleted.
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text().startsWith("Playing file "))
            boxes << b;
    return boxes;
}

// The menu's Play on two selected player files: each plays until its box is closed, then
// the next; Play again while one plays starts nothing more, and the player is listed
// again at the end.
TEST_F(MediaRunTest, ThePlayCommandPlaysTheSelectionOneByOneAndOnlyOnce)
{
    drives.plug('E', player.path());
    WriteFile(player.filePath("convert.dat"), "");
    WriteFile(player.filePath("a.ogg"), "a");
    WriteFile(player.filePath("b.ogg"), "b");
    form.Watcher().ActivatePlayerDrive('E');
    const QString root = DriveRoot(drives, 'E');
    RefreshDeviceView(form, root);
    // Three files were written but two are listed: convert.dat does not appear as a song.
    ASSERT_EQ(form.fileList()->rowCount(), 2);
    form.fileList()->setSelected(0, true);
    form.fileList()->setSelected(1, true);
    form.boxes().setHandler({});  // real boxes
    form.show();            // a box waits for its window to be on screen
    QStringList rendered;
    // Weak pointers, so that this list keeps no graph alive and expired() tells whether a playback
    // has let its own go.
    const auto graphs = std::make_shared<std::vector<std::weak_ptr<scripted::Graph>>>();
    runtime.newGraph = [&rendered, graphs] {
        auto g = std::make_shared<scripted::Graph>();
        // Notes each path as it is rendered, so the order of playback can be read off, and a
        // second playback would show even if it opened no box.
        g->onRender = [&rendered](scripted::Graph&, const QString& path) { rendered << path; };
        graphs->push_back(g);
        return g;
    };

    control<QAction>(form, "Play1")->trigger();
    ASSERT_TRUE(testjobs::WaitUntil([] { return PlayBoxes().size() == 1; }));
    EXPECT_TRUE(form.Commands().playing());
    EXPECT_EQ(rendered, QStringList{root + "a.ogg"});
    control<QAction>(form, "Play1")->trigger();  // again, while the box is open
    QCoreApplication::processEvents();
    EXPECT_EQ(rendered.size(), 1) << "one playback at a time";
    EXPECT_EQ(PlayBoxes().size(), 1);

    QTest::mouseClick(PlayBoxes().front()->button(QMessageBox::Ok), Qt::LeftButton);
    // Both conditions are needed: the second file is rendered before its box opens, and until then
    // a count of one box could still be the first.
    ASSERT_TRUE(testjobs::WaitUntil([&] { return rendered.size() == 2 && PlayBoxes().size() == 1; }));
    EXPECT_EQ(rendered.last(), root + "b.ogg");
    EXPECT_TRUE(graphs->front().expired()) << "the first playback's graph is gone";
    QTest::mouseClick(PlayBoxes().front()->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(testjobs::WaitUntil([&] { return !form.Commands().playing(); }, 5000));
    EXPECT_TRUE(PlayBoxes().isEmpty());
    EXPECT_EQ(rendered.size(), 2);
    EXPECT_EQ(form.fileList()->rowCount(), 2) << "listed again";
}

// The boxes the window opens for the menu's Play: one per outcome. Without an audio
// device only "nothing can be heard" (closing it stops the playback); a file that cannot
// play only says why.
TEST_F(MediaRunTest, ThePlayCommandOpensOneBoxPerOutcome)
{
    drives.plug('E', player.path());
    WriteFile(player.filePath("convert.dat"), "");
    WriteFile(player.filePath("a.ogg"), "a");
    form.Watcher().ActivatePlayerDrive('E');
    const QString root = DriveRoot(drives, 'E');
    RefreshDeviceView(form, root);
    ASSERT_EQ(form.fileList()->rowCount(), 1);
    form.boxes().setHandler({});  // real boxes
    form.show();
    // Takes any text, unlike PlayBoxes, because two of the three outcomes open a box that does not
    // begin with "Playing file".
    const auto visibleBoxes = [] {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                boxes << b;
        return boxes;
    };
    // silent and render are set on the graph, box is the exact text expected. A missing audio
    // device is no render failure: the file renders with S_OK and the playback is under way behind
    // its box.
    const struct {
        const char* what;
        bool silent;
        HRESULT render;
        QString box;
    } cases[] = {
        {"no audio device", true, S_OK, "No audio output device was found: nothing can be heard."},
        {"an audio device", false, S_OK, "Playing file " + Isolated(root + "a.ogg") + "...\nPress [OK] to stop."},
        {"not audio", false, VFW_E_CANNOT_RENDER,
         Isolated(root + "a.ogg") + ": There is no decoder installed for this kind of file in your system."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With no newGraph set, the playback takes this graph, already prepared for the case.
        runtime.graph = std::make_shared<scripted::Graph>();
        runtime.graph->silent = c.silent;
        runtime.graph->renderResult = c.render;
        // Selected again for each case, since the list is filled anew when a playback ends.
        form.fileList()->setSelected(0, true);
        control<QAction>(form, "Play1")->trigger();
        ASSERT_TRUE(testjobs::WaitUntil([&] { return !visibleBoxes().isEmpty(); }));
        // Whatever else might still open comes from the event loop: give it the chance.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        const auto boxes = visibleBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.front()->text(), c.box);
        QTest::mouseClick(boxes.front()->button(QMessageBox::Ok), Qt::LeftButton);
        // Waits for both, so that the next case starts with no box and no playback left; Play
        // would start nothing while one is running.
        ASSERT_TRUE(testjobs::WaitUntil([&] { return !form.Commands().playing() && visibleBoxes().isEmpty(); }, 5000));
    }
}

// The kilobytes with the digit grouping of the language shown (English here).
TEST(ProgressFigure, KilobytesThenTheShareWhereTheDurationIsKnown)
{
    // Holds the current default locale, which applies to the whole process and is therefore put
    // back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    using D = std::optional<double>;
    // The share is the position in the duration, cut to a whole percent (45.5 of 100 gives 45%)
    // and held at 100% when the position runs past the end. It is left out when either value is
    // unknown or the duration is 0, which could not be divided by.
    const struct { D position, duration; const char* text; } cases[] = {
        {45.5, 100, "2,830K 45%"}, {D(), 100, "2,830K"},   {45, D(), "2,830K"},
        {120, 100, "2,830K 100%"}, {0, 100, "2,830K 0%"},  {10, 0, "2,830K"},
    };
    for (const auto& c : cases) {
        MediaRunProgress p;
        p.running = true;
        // One byte short of 2831 KiB, which must still show as 2,830K because sizes are rounded
        // down.
        p.bytes = 2830 * 1024 + 1023;
        p.position = c.position;
        p.duration = c.duration;
        EXPECT_EQ(ProgressFigure(p).toStdString(), c.text);
    }
    QLocale::setDefault(saved);
}

}  // namespace

TEST_F(MediaRunTest, APlayerFolderMovedMidRunLeavesNothingAnywhereAndSaysSo)
{
    // The player's folder renamed, or the link that leads to it re-pointed, while the file
    // is written: the run's own file goes from the folder it was made in, wherever that is
    // now, and nothing arrives where the path leads since.
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "link re-pointed" : "folder renamed");
        QTemporaryDir top;
        // root is the path the job is given: a link to first in one pass, the renamed folder first
        // itself in the other.
        const QString first = top.filePath("first"), second = top.filePath("second"), root = top.filePath("root");
        ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
        if (viaLink)
            ASSERT_EQ(::symlink(QFile::encodeName(first).constData(), QFile::encodeName(root).constData()), 0);
        else
            ASSERT_TRUE(QDir().rename(first, root));
        graph.waits = {{4096, 0}, {4096, 0}, {0, EC_COMPLETE}};
        graph.onWait = [&] {
            // Acts once, during the first wait, so that the output file already exists in the old
            // folder and more data follows after the move.
            if (graph.calls.count("Wait") != 1)
                return;
            if (viaLink) {
                // Removes the link only; first and the file being written in it stay.
                QFile::remove(root);
                ::symlink(QFile::encodeName(second).constData(), QFile::encodeName(root).constData());
            } else {
                // The open file moves along with its folder, and root then leads nowhere.
                QDir().rename(root, top.filePath("moved"));
            }
        };
        // Both passes use the same graph, so its record is emptied for the count of waits to begin
        // at one again, and its ended mark is taken back.
        graph.calls.clear();
        graph.ended = false;
        EXPECT_FALSE(run(source, root + "/My Song.ogg", root + "/new_song.ogg"));
        // The graph itself completes normally; it is the changed folder that makes the job fail,
        // with a reason of its own.
        EXPECT_EQ(failure, TransferFailure::FolderMoved);
        // In each pass one of these folders does not exist and so lists nothing. Hidden files are
        // included because the job's own file starts with a dot.
        for (const QString& folder : {first, second, top.filePath("moved")})
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
                << folder.toStdString() << ": " << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    }
}
