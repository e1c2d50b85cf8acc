// Telling why a write on the player failed.
#include "platform/FileOps.h"
#include "platform/PlayerTemporaries.h"
#include "support/ScopedTmpfs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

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
    const int roFolder = ::open(QFile::encodeName(ro).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray name;
    EXPECT_LT(CreateLockedUniqueFile(roFolder, CopyTemporaryPrefix, {}, &name), 0);
    EXPECT_EQ(FailureFromWriteError(errno), TransferFailure::PlayerReadOnly);
    ::close(roFolder);

    // The volume, not the errno alone, tells a refusal of a full disk from a read-only one.
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(full), EPERM), TransferFailure::PlayerFull);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(full), EACCES), TransferFailure::PlayerFull);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(ro), EPERM), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(folder), EPERM), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(gone), ENOSPC), TransferFailure::PlayerRemoved);
}

TEST(PlayerWriteFailure, OneMappingOfErrorAndVolume)
{
    constexpr std::uint64_t roomy = 1u << 30;
    const VolumeAfterFailure spacious{true, false, roomy};
    const VolumeAfterFailure full{true, false, 0};
    const VolumeAfterFailure nearlyFull{true, false, NoSpaceLeftBytes - 1};
    const VolumeAfterFailure readOnly{true, true, roomy};
    const VolumeAfterFailure readOnlyFull{true, true, 0};
    const VolumeAfterFailure gone{false, false, 0};
    struct Case {
        int err;
        VolumeAfterFailure volume;
        TransferFailure expected;
    };
    const Case cases[] = {
        {EPERM, spacious, TransferFailure::PlayerReadOnly},
        {EACCES, spacious, TransferFailure::PlayerReadOnly},
        {EPERM, full, TransferFailure::PlayerFull},  // what FAT answers for a full disk
        {EACCES, nearlyFull, TransferFailure::PlayerFull},
        {EPERM, readOnly, TransferFailure::PlayerReadOnly},
        {EPERM, readOnlyFull, TransferFailure::PlayerReadOnly},
        {EROFS, full, TransferFailure::PlayerReadOnly},
        {ENOSPC, spacious, TransferFailure::PlayerFull},
        {EDQUOT, spacious, TransferFailure::PlayerFull},
        {EFBIG, spacious, TransferFailure::PlayerFull},
        {ENOSPC, gone, TransferFailure::PlayerRemoved},
        {EPERM, gone, TransferFailure::PlayerRemoved},
        {EIO, spacious, TransferFailure::PlayerRemoved},
        {EEXIST, spacious, TransferFailure::AlreadyOnPlayer},
        {ENAMETOOLONG, spacious, TransferFailure::NameNotAllowed},
        {EBADF, spacious, TransferFailure::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureFromWriteError(c.err, c.volume), c.expected)
            << c.err << " present " << c.volume.present << " ro " << c.volume.readOnly << " free " << c.volume.freeBytes;
}

}  // namespace
