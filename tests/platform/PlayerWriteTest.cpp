// Making the transcode's own file on the player, and telling why a write there failed.
#include "platform/FileOps.h"
#include "support/ScopedTmpfs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(CreateUniqueFile, MakesNewEmptyFilesOfItsOwn)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("player"));
    QDir().mkpath(folder);
    QSet<QString> made;
    for (int i = 0; i < 50; ++i) {
        const QString path = CreateUniqueFile(folder, QStringLiteral("new_song-"), QStringLiteral(".ogg"));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression(QStringLiteral("^new_song-[A-Za-z0-9]{6}\\.ogg$"))))
            << path.toStdString();
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_FALSE(made.contains(path));
        made.insert(path);
    }

    errno = 0;
    EXPECT_TRUE(CreateUniqueFile(dir.filePath(QStringLiteral("gone")), QStringLiteral("x-"), QString()).isEmpty());
    EXPECT_EQ(errno, ENOENT);
}

TEST(PlayerWriteFailure, TheFolderAndTheErrorTellTheReason)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString gone = dir.filePath(QStringLiteral("gone"));
    EXPECT_EQ(FailureInFolder(folder), TransferFailure::Other);
    EXPECT_EQ(FailureInFolder(gone), TransferFailure::PlayerRemoved);
    EXPECT_EQ(RenameFailureInFolder(folder, EEXIST), TransferFailure::AlreadyOnPlayer);
    EXPECT_EQ(RenameFailureInFolder(folder, ENOENT), TransferFailure::PlayerRemoved);
    EXPECT_EQ(RenameFailureInFolder(gone, EPERM), TransferFailure::PlayerRemoved);
    for (const int refusal : {EPERM, EACCES, EINVAL, EILSEQ, ENAMETOOLONG})
        EXPECT_EQ(RenameFailureInFolder(folder, refusal), TransferFailure::NameNotAllowed) << refusal;
    EXPECT_EQ(RenameFailureInFolder(folder, ENOSPC), TransferFailure::PlayerFull);

    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString ro = dir.filePath(QStringLiteral("ro"));
    const QString full = dir.filePath(QStringLiteral("full"));
    const ScopedTmpfs roMount(ro, "size=64k", true);
    const ScopedTmpfs fullMount(full, "size=64k");
    if (!roMount.mounted() || !fullMount.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    {
        QFile filler(full + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
        }
    }
    EXPECT_EQ(FailureInFolder(ro), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(FailureInFolder(full), TransferFailure::PlayerFull);
    EXPECT_EQ(RenameFailureInFolder(ro, EPERM), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(RenameFailureInFolder(full, EINVAL), TransferFailure::NameNotAllowed);
    errno = 0;
    EXPECT_TRUE(CreateUniqueFile(ro, QStringLiteral("new_song-"), QStringLiteral(".ogg")).isEmpty());
    EXPECT_EQ(FailureFromWriteError(errno), TransferFailure::PlayerReadOnly);
}

}  // namespace
