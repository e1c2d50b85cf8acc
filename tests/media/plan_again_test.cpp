// A source that changes after its entry was planned and before its transcode starts is
// planned again, through the real transfer run and GStreamer: its identity record is
// worked out anew on a worker, the output carries the record of what it was made from,
// and the window keeps answering while a large source is hashed again.
#include "gst_fixtures.h"

#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "app/MessageBox.h"
#include "media/MediaJob.h"
#include "media/SourceRecord.h"
#include "platform/NativePath.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's own jobs; the first time a transcode is made (its entry is planned by
// then), 'beforeFirstJob' changes the source, as another program might at that moment.
class ChangingFactory : public MediaJobFactory {
public:
    using MediaJobFactory::MediaJobFactory;
    std::function<void(const QString& source)> beforeFirstJob;
    std::unique_ptr<media::MediaJob> transcode(const QString& source, const QString& final, const QString& temporary,
                                               const QString& logPrefix) override
    {
        if (auto change = std::exchange(beforeFirstJob, nullptr))
            change(source);
        return MediaJobFactory::transcode(source, final, temporary, logPrefix);
    }
};

// Nanoseconds the calling thread has waited for a CPU so far (-1: not told): a loaded
// machine's delays are told apart from a window thread that blocks.
qint64 RunQueueWaitNs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : -1;
}

// A later mtime, so the change shows whatever the clock's granularity.
void TouchLater(const QString& path)
{
    struct stat st {};
    ASSERT_EQ(::stat(NativePath(path).constData(), &st), 0);
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, NativePath(path).constData(), times, 0), 0);
}

class PlanAgainTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TUNEWELL_JOBS", "1");
        ASSERT_TRUE(player.isValid() && music.isValid());
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([this](const QString& text) { boxes << text; });
        drives.plug('E', player.path());
        form->Watcher().ActivatePlayerDrive('E');
        auto jobs = std::make_unique<ChangingFactory>(form->log());
        factory = jobs.get();
        form->Run().setJobFactory(std::move(jobs));
    }
    void TearDown() override
    {
        form.reset();
        qunsetenv("TUNEWELL_JOBS");
    }

    QTemporaryDir player, music;
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form;
    ChangingFactory* factory = nullptr;
    QStringList boxes;
};

}  // namespace

TEST_F(PlanAgainTest, ASourceChangedAfterItsPlanIsPlannedAgainAndItsOutputCarriesTheNewRecord)
{
    const QString source = music.filePath("song.wav");
    ASSERT_TRUE(fixtures::MakeTone(source, {fixtures::Format::Wav, 2.0}));
    const QString before = media::SourceRecord(NativePath(source));
    factory->beforeFirstJob = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(f.size() / 2));
        ASSERT_EQ(f.write(QByteArray(4096, '\x11')), 4096);  // other samples, the same size
        f.close();
        TouchLater(path);
    };
    LogCapture log{form->log()};
    QSignalSpy ended(&form->Run(), &TransferRun::finished);
    emit form->filesDropped({source});
    ASSERT_TRUE(ended.wait(120000));
    EXPECT_EQ(ended.last().at(0).value<TransferOutcome>().summary, "1 file on the player");
    EXPECT_TRUE(log.lines().contains("Changed since it was planned: " + source)) << log.lines().join('\n').toStdString();
    const QString after = media::SourceRecord(NativePath(source));
    ASSERT_NE(after, before);
    EXPECT_EQ(fixtures::VorbisComments(player.filePath("song.ogg")).filter("TUNEWELL_SOURCE="),
              QStringList{"TUNEWELL_SOURCE=" + after});
    EXPECT_EQ(QDir(player.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.ogg"});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// A 1 GB source (sparse: silence) changes after its plan: it is planned again and hashed
// on a worker beside its transcode, never on the window's thread, which keeps answering a
// 10 ms timer meanwhile.
TEST_F(PlanAgainTest, TheWindowKeepsAnsweringWhileALargeChangedSourceIsPlannedAgain)
{
    const QString source = music.filePath("large.wav");
    {
        constexpr quint32 Bytes = 1u << 30;
        QByteArray header("RIFF....WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data....", 44);
        const auto put = [&header](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                header[at + i] = char((v >> (8 * i)) & 0xff);
        };
        put(4, Bytes - 8);
        put(40, Bytes - 44);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(header) == 44 && f.resize(Bytes));
    }
    factory->beforeFirstJob = [](const QString& path) { TouchLater(path); };

    LogCapture log{form->log()};
    QElapsedTimer sinceTick;
    qint64 longestNs = 0, longestOwnNs = 0, lastWaitNs = RunQueueWaitNs();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gapNs = sinceTick.nsecsElapsed();
        const qint64 waitNs = RunQueueWaitNs();
        longestNs = std::max(longestNs, gapNs);
        longestOwnNs = std::max(longestOwnNs, gapNs - std::max<qint64>(0, waitNs - lastWaitNs));
        lastWaitNs = waitNs;
        sinceTick.restart();
    });
    const auto streamingAgain = [&] {
        const QStringList lines = log.lines();
        const qsizetype changed = lines.indexOf("Changed since it was planned: " + source);
        return changed >= 0 && lines.indexOf("Run DirectShow graph...", changed) > changed;
    };
    ticker.start(10);
    sinceTick.start();
    emit form->filesDropped({source});
    const bool planned = QTest::qWaitFor(streamingAgain, 180000);
    ticker.stop();
    std::printf("longest gap between two 10 ms ticks while the changed 1 GB source was planned again: %.1f ms "
                "(%.1f ms not waiting for a CPU)\n",
                longestNs / 1e6, longestOwnNs / 1e6);
    ASSERT_TRUE(planned) << log.lines().join('\n').toStdString();
    // Hashing 1 GB on the window's thread takes seconds; the bound leaves room for a busy machine.
    EXPECT_LT(longestOwnNs / 1e6, 250.0);
    QSignalSpy ended(&form->Run(), &TransferRun::finished);
    form->Run().StopTransfer();
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(QDir(player.path()).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "nothing of it is left";
}
