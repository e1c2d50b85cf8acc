// The program's unfinished files on a player: their names, their locks, and the clean-up
// that removes only those whose writer has gone.
#include "platform/PlayerTemporaries.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(PlayerTemporaries, OnlyTheProgramsExactNamesAreItsOwn)
{
    const struct {
        const char* name;
        bool own;
    } cases[] = {
        {".new_song-aZ09xY.part", true},
        {".tunewell-copy-Ab3dE9", true},
        // Near misses a user or another program may well have.
        {"new_song-aZ09xY.ogg", false},  // what earlier versions made: it may be a song
        {"new_song-aZ09xY.part", false},
        {".new_song-aZ09x.part", false},
        {".new_song-aZ09xYz.part", false},
        {".new_song-aZ0_xY.part", false},
        {".new_song-aZ09xY.part.ogg", false},
        {".new_song-aZ09xY.PART", false},
        {".New_song-aZ09xY.part", false},
        {".other-aZ09xY.part", false},
        {".tunewell-copy-Ab3dE9.ogg", false},
        {".tunewell-copy-Ab3d", false},
        {".tunewell-copy-Ab3d\xc3\xa9", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnTemporaryName(QByteArray(c.name)), c.own) << c.name;
}

class PlayerTemporariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
    }
    void TearDown() override { ::close(folder); }
    QString path(const QByteArray& name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList files() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    int folder = -1;
};

TEST_F(PlayerTemporariesTest, EachWriterMakesANewLockedFileOfItsOwn)
{
    QSet<QByteArray> made;
    std::vector<int> open;
    for (int i = 0; i < 30; ++i) {
        QByteArray name;
        const int fd = CreateLockedUniqueFile(folder, TranscodeTemporaryPrefix("new_song"), TranscodeTemporarySuffix, &name);
        ASSERT_GE(fd, 0);
        open.push_back(fd);
        EXPECT_TRUE(IsOwnTemporaryName(name)) << name.constData();
        EXPECT_FALSE(made.contains(name));
        made.insert(name);
        EXPECT_EQ(QFileInfo(path(name)).size(), 0);
        // Anyone else who opens it finds it locked.
        const int other = ::open(QFile::encodeName(path(name)).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    EXPECT_TRUE(RemoveLeftoverTemporaries(dir.path()).isEmpty());
    EXPECT_EQ(files().size(), 30);
    for (const int fd : open)
        ::close(fd);

    QByteArray name;
    errno = 0;
    EXPECT_LT(CreateLockedUniqueFile(-1, CopyTemporaryPrefix, {}, &name), 0);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(PlayerTemporariesTest, CleanUpRemovesOnlyAbandonedFilesOfTheExactPattern)
{
    // Left by runs that ended: a transcode's and a copy's, made the way the program makes them.
    QByteArray abandonedTranscode, abandonedCopy;
    ::close(CreateLockedUniqueFile(folder, TranscodeTemporaryPrefix("new_song"), TranscodeTemporarySuffix, &abandonedTranscode));
    ::close(CreateLockedUniqueFile(folder, CopyTemporaryPrefix, {}, &abandonedCopy));
    WriteFile(path(abandonedTranscode), "half a song");
    // Written right now by this process, and by another process.
    QByteArray liveHere, liveThere;
    const int here = CreateLockedUniqueFile(folder, TranscodeTemporaryPrefix("new_song"), TranscodeTemporarySuffix, &liveHere);
    ASSERT_GE(here, 0);
    // The other process inherits the open file, and with it the lock, which then lives
    // only there; it does nothing but wait (no allocation after the fork).
    const int there = CreateLockedUniqueFile(folder, CopyTemporaryPrefix, {}, &liveThere);
    ASSERT_GE(there, 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::pause();
        ::_exit(0);
    }
    ::close(there);
    // The user's files with names alike, a link and a folder of the pattern.
    const QList<QByteArray> users{"new_song-AAAAAA.ogg", ".new_song-AAAAAA.part.ogg", "new_song.ogg", ".new_song-AAAA.part"};
    for (const QByteArray& name : users)
        WriteFile(path(name), "the user's");
    WriteFile(path("target"), "pointed at");
    ASSERT_TRUE(QFile::link(path("target"), path(".tunewell-copy-LINK00")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".new_song-DIR000.part")));

    QList<QByteArray> removed = RemoveLeftoverTemporaries(dir.path());
    std::sort(removed.begin(), removed.end());
    QList<QByteArray> expected{abandonedTranscode, abandonedCopy};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const QByteArray& name : users)
        EXPECT_EQ(ReadFile(path(name)), "the user's") << name.constData();
    EXPECT_TRUE(QFileInfo(path(liveHere)).exists());
    EXPECT_TRUE(QFileInfo(path(liveThere)).exists());
    EXPECT_TRUE(QFileInfo(path(".tunewell-copy-LINK00")).isSymLink());
    EXPECT_EQ(ReadFile(path("target")), "pointed at");
    EXPECT_TRUE(QFileInfo(path(".new_song-DIR000.part")).isDir());

    // Once their writers end (here a kill), their files are leftovers too.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(here);
    removed = RemoveLeftoverTemporaries(dir.path());
    std::sort(removed.begin(), removed.end());
    expected = {liveHere, liveThere};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(files().size(), users.size() + 3);
}

}  // namespace
