/*
 * Runs the file helpers on real files in a temporary directory and checks both what they return
 * and what they leave on disk. Failure cases matter as much as successes: an earlier file must
 * keep its contents, and no partial or hidden file may remain. Tests on the fixture get a new
 * directory each and share no state, while the staged copy test makes its own. Copies to the
 * player report a TransferFailure, whereas the move and atomic copy return a bool and leave the
 * reason in errno.
 */
#include "platform/FileOps.h"
#include "support/TestFiles.h"
#include "support/ScopedTmpfs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A file that is not there reads as this, so it never equals real contents.
QByteArray readAll(const QString& path) { return ReadFile(path, "<missing>"); }

class FileOpsTest : public testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Hidden and System entries are included so that a leftover temporary file shows up. Folders
    // are left out, and QDir sorts by name by default, so the result can be compared with a fixed
    // list.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir dir;
};

TEST_F(FileOpsTest, FileSizeOf)
{
    // One byte short of 1024, so a size rounded to whole blocks would not match.
    WriteFile(path("small"), QByteArray(1023, 'a'));
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(FileSizeOf(path("small")), 1023u);
    // Missing, folder and empty path all give 0, so a caller cannot tell them from an empty file
    // by size alone.
    EXPECT_EQ(FileSizeOf(path("missing")), 0u);
    EXPECT_EQ(FileSizeOf(path("folder")), 0u);
    EXPECT_EQ(FileSizeOf(QString()), 0u);

    // Beyond 32 bits, without writing 5 GiB.
    const std::uint64_t big = 5ull << 30;
    // 5 << 30 is 5368709120, which cut to 32 bits would read 1073741824. ftruncate only sets the
    // length and leaves a hole.
    const QByteArray sparse = QFile::encodeName(path("sparse"));
    const int fd = ::open(sparse.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(big)), 0);
    ::close(fd);
    EXPECT_EQ(FileSizeOf(path("sparse")), big);

    // A name that is not valid UTF-8, by its raw bytes.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.ogg";
    // The byte 0xe9 starts a multi-byte UTF-8 sequence that '.' cannot continue, so the file is
    // made with ::open from bytes and never goes through a QString.
    const int rawFd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(rawFd, 0);
    ASSERT_EQ(::write(rawFd, "abc", 3), 3);
    ::close(rawFd);
    EXPECT_EQ(FileSizeOf(raw), 3u);
    ::unlink(raw.constData());  // QTemporaryDir cannot remove a name it cannot decode
}

TEST_F(FileOpsTest, APipeOrADeviceIsToldWithoutOpeningAndNeverCopied)
{
    WriteFile(path("song.ogg"), "ogg");
    QDir(dir.path()).mkdir("folder");
    const QByteArray pipe = QFile::encodeName(path("pipe.ogg"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Nobody writes to the pipe: an open that waited would never return.
    const struct { QByteArray path; bool special; } cases[] = {
        {pipe, true}, {"/dev/null", true}, {QFile::encodeName(path("song.ogg")), false},
        {QFile::encodeName(path("folder")), false}, {QFile::encodeName(path("missing")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSpecialFile(c.path), c.special) << c.path.constData();
    EXPECT_EQ(CopyToPlayer(pipe, QFile::encodeName(path("copy.ogg"))), TransferFailure::NotRegularFile);
    // /dev/zero never reaches an end, so a copy that began reading it would not finish.
    EXPECT_EQ(CopyToPlayer("/dev/zero", QFile::encodeName(path("zero.ogg"))), TransferFailure::NotRegularFile);
    EXPECT_FALSE(QFile::exists(path("copy.ogg")));
    EXPECT_FALSE(QFile::exists(path("zero.ogg")));
}

TEST_F(FileOpsTest, MoveNeverReplaces)
{
    WriteFile(path("new_song.ogg"), "new");
    WriteFile(path("taken.ogg"), "old");

    // Cleared first so that the EEXIST below can only come from this move. It is checked before
    // readAll, which may change errno.
    errno = 0;
    EXPECT_FALSE(MoveFileNoReplace(path("new_song.ogg"), path("taken.ogg")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readAll(path("taken.ogg")), "old");
    EXPECT_EQ(readAll(path("new_song.ogg")), "new");

    EXPECT_TRUE(MoveFileNoReplace(path("new_song.ogg"), path("Sång ü.ogg")));
    EXPECT_EQ(readAll(path("Sång ü.ogg")), "new");
    EXPECT_FALSE(QFile::exists(path("new_song.ogg")));
    EXPECT_FALSE(MoveFileNoReplace(path("missing"), path("other")));
}

TEST_F(FileOpsTest, AtomicCopyReplacesOnlyWhenComplete)
{
    WriteFile(path("a.ogg"), QByteArray(200000, 'a'));
    WriteFile(path("dest.ogg"), "earlier");

    EXPECT_TRUE(CopyFileAtomic(path("a.ogg"), path("dest.ogg")));
    EXPECT_EQ(readAll(path("dest.ogg")), QByteArray(200000, 'a'));

    // Failures leave the earlier file whole and no temporary file behind.
    WriteFile(path("dest.ogg"), "earlier");
    QDir(dir.path()).mkdir("folder");
    // Three ways to fail: no source, a folder as source, and a destination whose folder does not
    // exist.
    EXPECT_FALSE(CopyFileAtomic(path("missing"), path("dest.ogg")));
    EXPECT_FALSE(CopyFileAtomic(path("folder"), path("dest.ogg")));
    EXPECT_FALSE(CopyFileAtomic(path("a.ogg"), path("no such folder/dest.ogg")));
    EXPECT_EQ(readAll(path("dest.ogg")), "earlier");
    EXPECT_EQ(entries(), (QStringList{"a.ogg", "dest.ogg"}));

    // Onto itself, also by another spelling of the path: nothing changes.
    EXPECT_TRUE(CopyFileAtomic(path("a.ogg"), path("a.ogg")));
    // The two strings differ but name one file, so comparing path text would not notice.
    // Truncating the destination first would destroy the source.
    EXPECT_TRUE(CopyFileAtomic(path("a.ogg"), dir.path() + "/./a.ogg"));
    EXPECT_EQ(readAll(path("a.ogg")), QByteArray(200000, 'a'));
    EXPECT_EQ(entries(), (QStringList{"a.ogg", "dest.ogg"}));
}

TEST_F(FileOpsTest, AtomicCopyOntoAFullDriveKeepsTheEarlierFile)
{
    const ScopedTmpfs full(path("full"), "size=256k");
    if (!full.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const QString dest = path("full") + "/dest.ogg";
    WriteFile(dest, "earlier");
    // 1 << 20 is 1048576 bytes, four times the 262144 the mount holds, so the copy must run out of
    // space.
    WriteFile(path("big.ogg"), QByteArray(1 << 20, 'b'));

    errno = 0;
    const bool copied = CopyFileAtomic(path("big.ogg"), dest);
    // Saved at once, because reading the file and listing the folder can overwrite errno.
    const int error = errno;
    const QByteArray left = readAll(dest);
    const QStringList leftovers = QDir(path("full")).entryList(QDir::Files | QDir::Hidden);

    EXPECT_FALSE(copied);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(left, "earlier");
    EXPECT_EQ(leftovers, QStringList{"dest.ogg"});
}

}  // namespace

TEST_F(FileOpsTest, ASourceThatGrowsDuringTheCopyFailsAndLeavesNothing)
{
    // A recording still being written: another thread appends to it for as long as the
    // copy runs.
    const QString source = dir.filePath("recording.ogg");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 32 MiB gives the writer time to append while the copy is still running.
        ASSERT_TRUE(f.resize(32 << 20));
    }
    const QString player = dir.filePath("player");
    ASSERT_TRUE(QDir().mkpath(player));
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        // O_APPEND puts each write at the current end, so the file grows by four bytes a time.
        const int fd = ::open(QFile::encodeName(source).constData(), O_WRONLY | O_APPEND);
        while (writing.load()) {
            (void)!::write(fd, "more", 4);
            ::usleep(200);
        }
        ::close(fd);
    });
    const TransferFailure failure = CopyToPlayer(QFile::encodeName(source), QFile::encodeName(player + "/recording.ogg"));
    // The flag must be cleared before the join, or the writer would loop for ever and the join
    // never return.
    writing = false;
    writer.join();
    EXPECT_EQ(failure, TransferFailure::SourceChanged);
    EXPECT_EQ(TransferFailureText(failure), "The file changed while it was copied");
    EXPECT_TRUE(QDir(player).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // Once it is whole, the same file copies.
    EXPECT_EQ(CopyToPlayer(QFile::encodeName(source), QFile::encodeName(player + "/recording.ogg")), TransferFailure::None);
    // The writer has been joined, so both sizes are settled and include the appended bytes.
    EXPECT_EQ(FileSizeOf(player + "/recording.ogg"), FileSizeOf(source));
}

// A staged copy: written but neither flushed nor named until its group is; dropped
// before, it leaves nothing; named without replacing, it leaves a file already there whole.
TEST(StagedCopy, NamedOnlyOnCommitAndLeavesNothingWhenDropped)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("words.lrc");
    const QString player = dir.filePath("player");
    ASSERT_TRUE(QDir().mkpath(player));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("[00:01.00] la\n") > 0);
    }
    const auto playerFiles = [&player] { return QDir(player).entryList(QDir::Files | QDir::Hidden); };
    const QByteArray target = QFile::encodeName(player + "/words.lrc");
    {
        StagedCopy staged;
        EXPECT_EQ(CopyToPlayer(QFile::encodeName(source), target, nullptr, false, &staged), TransferFailure::None);
        EXPECT_TRUE(staged.holdsFile());
        // The data is already in the player's folder, under some name other than the final one.
        EXPECT_EQ(playerFiles().size(), 1);
        EXPECT_FALSE(QFile::exists(player + "/words.lrc")) << "named before its group was flushed";
    }
    // Leaving the block destroyed the uncommitted copy, and that removed its file.
    EXPECT_TRUE(playerFiles().isEmpty()) << playerFiles().join(' ').toStdString();

    StagedCopy staged;
    ASSERT_EQ(CopyToPlayer(QFile::encodeName(source), target, nullptr, false, &staged), TransferFailure::None);
    // Flushed before the commit, so the final name never appears ahead of the data it stands for.
    ASSERT_TRUE(FlushVolumeOf(staged.root()->folder()));
    EXPECT_EQ(staged.commit(), TransferFailure::None);
    EXPECT_EQ(playerFiles(), QStringList{"words.lrc"});
    EXPECT_TRUE(SameFileContents(QFile::encodeName(source), target));

    // Another copy of that name that may not replace it: refused, nothing left.
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("[00:02.00] other\n") > 0);
    }
    StagedCopy second;
    // Staging succeeds even though the name is taken; the clash is reported only by commit.
    ASSERT_EQ(CopyToPlayer(QFile::encodeName(source), target, nullptr, false, &second), TransferFailure::None);
    EXPECT_EQ(second.commit(), TransferFailure::AlreadyOnPlayer);
    // The second copy is still alive here, so the refused commit itself removed the staged file,
    // not the destructor.
    EXPECT_EQ(playerFiles(), QStringList{"words.lrc"});
    EXPECT_FALSE(SameFileContents(QFile::encodeName(source), target));
}
