// Whether another program still writes a source: a writer in another process (and one in
// this process) is seen at once, a reader or a closed file is not, nothing that is not a
// regular file is opened, and the check leaves no lease behind that would hold a writer.
#include "platform/WriterCheck.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class WriterCheckTest : public testing::Test {
protected:
    QByteArray path(const char* name) const { return QFile::encodeName(dir.filePath(QString::fromUtf8(name))); }
    // A python3 process that opens 'file' in 'mode' and keeps it open until its input ends.
    bool hold(QProcess& p, const QByteArray& file, const char* mode)
    {
        p.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys\nf = open(sys.argv[1], sys.argv[2])\nprint('open', flush=True)\nsys.stdin.read()\n"),
                 QFile::decodeName(file), QString::fromLatin1(mode)});
        return p.waitForStarted() && p.waitForReadyRead(10000) && p.readAll().startsWith("open");
    }
    static void release(QProcess& p)
    {
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(10000));
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(WriterCheckTest, AWriterInAnotherProcessOrThisOneIsSeenAReaderIsNot)
{
    const QByteArray file = path("dl.mp3");
    WriteFile(QFile::decodeName(file), QByteArray(300 * 1024, 'a'));
    EXPECT_FALSE(StillBeingWritten(file)) << "nobody holds it";

    QProcess writer;
    ASSERT_TRUE(hold(writer, file, "ab")) << "python3 is needed";
    EXPECT_TRUE(StillBeingWritten(file));
    release(writer);
    EXPECT_FALSE(StillBeingWritten(file)) << "its writer has closed it";

    QProcess reader;
    ASSERT_TRUE(hold(reader, file, "rb"));
    EXPECT_FALSE(StillBeingWritten(file)) << "a reader changes nothing";
    release(reader);

    {
        QFile own(QFile::decodeName(file));
        ASSERT_TRUE(own.open(QIODevice::Append));
        EXPECT_TRUE(StillBeingWritten(file)) << "any writer counts";
    }
    EXPECT_FALSE(StillBeingWritten(file));

    // No lease is left behind: a writer opening it now is not held up.
    const int fd = ::open(file.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0) << "a lease still held would refuse a non-blocking writer";
    if (fd >= 0)
        ::close(fd);
}

TEST_F(WriterCheckTest, WhatIsNotARegularFileIsNeverWaitedForNorOpened)
{
    const QByteArray fifo = path("pipe.mp3");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // A writer blocked in its open of the pipe would be let through by any open of ours.
    QProcess writer;
    writer.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                             QStringLiteral("import sys\nopen(sys.argv[1], 'wb')\nprint('opened')\n"),
                                             QFile::decodeName(fifo)});
    ASSERT_TRUE(writer.waitForStarted());
    EXPECT_FALSE(StillBeingWritten(fifo));
    EXPECT_FALSE(writer.waitForReadyRead(500)) << "the pipe was opened";
    writer.kill();
    writer.waitForFinished();
    EXPECT_FALSE(StillBeingWritten(path("missing.mp3")));
    EXPECT_FALSE(StillBeingWritten(QFile::encodeName(dir.path())));
    EXPECT_FALSE(StillBeingWritten("/dev/null"));
    EXPECT_FALSE(StillBeingWritten(QByteArray()));
}

// Where no lease can be taken, a change within the last two seconds counts as writing.
TEST(ModifiedJustNow, TwoSecondsEitherWay)
{
    const timespec now{1'000'000, 500'000'000};
    const struct {
        timespec modified;
        bool recent;
    } cases[] = {
        {{1'000'000, 500'000'000}, true},  {{999'999, 0}, true},        {{999'998, 600'000'000}, true},
        {{999'998, 500'000'000}, false},   {{999'990, 0}, false},       {{1'000'001, 900'000'000}, true},
        {{1'000'002, 500'000'000}, false}, {{1'000'100, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModifiedJustNow(c.modified, now), c.recent) << c.modified.tv_sec << "." << c.modified.tv_nsec;
}
