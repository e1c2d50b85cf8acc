// Telling why a write on the player failed.
#include "platform/FileOps.h"
#include "platform/PlayerRoot.h"
#include "platform/PlayerTemporaries.h"
#include "support/ScopedTmpfs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// FailureInFolder judges by the state of the folder alone, RenameFailureInFolder by an errno and
// the folder together. The first half runs for every user; the half that needs real read-only and
// full volumes runs only as root.
TEST(PlayerWriteFailure, TheFolderAndTheErrorTellTheReason)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The folder is there, writable and has room, so it offers no reason of its own.
    EXPECT_EQ(FailureInFolder(folder), TransferFailure::Other);
    EXPECT_EQ(FailureInFolder(gone), TransferFailure::PlayerRemoved);
    EXPECT_EQ(RenameFailureInFolder(folder, EEXIST), TransferFailure::AlreadyOnPlayer);
    // ENOENT counts as a removed player even though the folder can still be found.
    EXPECT_EQ(RenameFailureInFolder(folder, ENOENT), TransferFailure::PlayerRemoved);
    EXPECT_EQ(RenameFailureInFolder(gone, EPERM), TransferFailure::PlayerRemoved);
    // In a folder with nothing wrong, these refusals can only be about the new name.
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
        // The flush in each round matters: QFile buffers writes, so a full disk may show only
        // there. 64k hold 16 blocks of 4096 bytes, and the file stays after closing, which keeps
        // the volume full for the checks below.
        while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
        }
    }
    EXPECT_EQ(FailureInFolder(ro), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(FailureInFolder(full), TransferFailure::PlayerFull);
    // A read-only volume is a stronger reason than the name, but a full one is not: EINVAL in the
    // next check still blames the name.
    EXPECT_EQ(RenameFailureInFolder(ro, EPERM), TransferFailure::PlayerReadOnly);
    EXPECT_EQ(RenameFailureInFolder(full, EINVAL), TransferFailure::NameNotAllowed);
    errno = 0;
    const int roFolder = ::open(QFile::encodeName(ro).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray name;
    EXPECT_LT(CreateLockedUniqueFile(roFolder, CopyTemporaryPrefix, {}, &name), 0);
    // errno is read before the folder is closed, as close() could replace it.
    EXPECT_EQ(FailureFromWriteError(errno), TransferFailure::PlayerReadOnly);
    ::close(roFolder);

    // The volume, not the errno alone, tells a refusal of a full disk from a read-only one.
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(full), EPERM), TransferFailure::PlayerFull);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(full), EACCES), TransferFailure::PlayerFull);
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(ro), EPERM), TransferFailure::PlayerReadOnly);
    // An ordinary folder with room, on a volume that is not mounted read-only: with no lack of
    // space to explain it, a refused write still counts as read-only.
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(folder), EPERM), TransferFailure::PlayerReadOnly);
    // A missing folder outranks the errno, even one as plain as ENOSPC.
    EXPECT_EQ(WriteFailureIn(QFile::encodeName(gone), ENOSPC), TransferFailure::PlayerRemoved);
}

// Tests the mapping as a pure function of errno and volume state, so it needs neither root nor a
// mount.
TEST(PlayerWriteFailure, OneMappingOfErrorAndVolume)
{
    constexpr std::uint64_t roomy = 1u << 30;
    // The values are present, readOnly and freeBytes; the naming states below add makingName and
    // folderWritable.
    const VolumeAfterFailure spacious{true, false, roomy};
    const VolumeAfterFailure full{true, false, 0};
    // One byte under the limit already counts as full, so a volume need not be down to zero.
    const VolumeAfterFailure nearlyFull{true, false, NoSpaceLeftBytes - 1};
    const VolumeAfterFailure readOnly{true, true, roomy};
    const VolumeAfterFailure readOnlyFull{true, true, 0};
    const VolumeAfterFailure gone{false, false, 0};
    // Making a new name (a file created or renamed) in a folder this user may write to.
    const VolumeAfterFailure naming{true, false, roomy, true, true};
    const VolumeAfterFailure namingFull{true, false, 0, true, true};
    const VolumeAfterFailure namingReadOnly{true, true, roomy, true, true};
    const VolumeAfterFailure namingNotAllowed{true, false, roomy, true, false};
    const VolumeAfterFailure namingGone{false, false, roomy, true, true};
    struct Case {
        int err;
        VolumeAfterFailure volume;
        TransferFailure expected;
    };
    // The order of the questions decides. EPERM, for example: volume gone, PlayerRemoved;
    // read-only, PlayerReadOnly; too little space, PlayerFull; making a name in a writable folder,
    // RootFolderFull; otherwise PlayerReadOnly. EROFS means read-only even on a full volume, and
    // EIO means removed even while the volume still seems present.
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
        // A root folder with no entry left (FAT12/16) refuses a new name while space is left.
        {ENOSPC, naming, TransferFailure::RootFolderFull},  // the kernel's vfat
        {EPERM, naming, TransferFailure::RootFolderFull},   // FUSE drivers
        {EACCES, naming, TransferFailure::RootFolderFull},
        {ENOSPC, namingFull, TransferFailure::PlayerFull},
        {EPERM, namingFull, TransferFailure::PlayerFull},
        {EPERM, namingReadOnly, TransferFailure::PlayerReadOnly},
        {EROFS, naming, TransferFailure::PlayerReadOnly},
        {EACCES, namingNotAllowed, TransferFailure::PlayerReadOnly},
        {ENOSPC, namingGone, TransferFailure::PlayerRemoved},
        {EIO, naming, TransferFailure::PlayerRemoved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureFromWriteError(c.err, c.volume), c.expected)
            << c.err << " present " << c.volume.present << " ro " << c.volume.readOnly << " free " << c.volume.freeBytes
            << " naming " << c.volume.makingName << " writable " << c.volume.folderWritable;
}

// Hidden files are listed too, because the program's temporaries start with a dot and would
// otherwise be missed by the checks for an empty folder.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A lazy unmount takes the volume off its path while open descriptors keep it alive. The path then
// leads to the plain folder below, on the computer's own disk, so a copy that trusted the path
// would succeed in the wrong place.
TEST(PlayerRootHeldOpen, AfterALazyUnmountNothingLandsOnTheFolderBelowAndNothingIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QTemporaryDir dir;
    const QString player = dir.filePath(QStringLiteral("player"));
    const QByteArray source = QFile::encodeName(dir.filePath(QStringLiteral("song.ogg")));
    WriteFile(QFile::decodeName(source), QByteArray(20000, 's'));
    // Held by pointer so that the test can unmount halfway through with reset(). It is declared
    // after dir, so on an early return the mount goes before the folder it sits on.
    auto mount = std::make_unique<ScopedTmpfs>(player, "size=1m");
    if (!mount->mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    const std::shared_ptr<const PlayerRoot> root = PlayerRoot::open(player);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->stillMounted());
    EXPECT_EQ(CopyToPlayer(root, source, "before.ogg"), TransferFailure::None);
    StagedCopy staged;
    // With a StagedCopy passed in, None says that the data is written, not that staged.ogg exists;
    // the name comes only with FlushAndName.
    ASSERT_EQ(CopyToPlayer(root, source, "staged.ogg", nullptr, false, &staged), TransferFailure::None);
    const std::string pathThrough = root->pathThroughDescriptor("before.ogg").toStdString();

    mount.reset();  // umount -l: the folder below shows again, empty
    EXPECT_FALSE(root->stillMounted());
    EXPECT_EQ(CopyToPlayer(root, source, "after.ogg"), TransferFailure::PlayerRemoved);
    EXPECT_EQ(FlushAndName({&staged}), std::vector<TransferFailure>{TransferFailure::PlayerRemoved});
    // The root is no longer mounted at its path, and that outranks both ENOSPC and the naming
    // step.
    EXPECT_EQ(WriteFailureIn(*root, ENOSPC, WriteStep::Naming), TransferFailure::PlayerRemoved);
    EXPECT_TRUE(FilesIn(player).isEmpty()) << FilesIn(player).join(' ').toStdString();
    // The volume itself, reached through the descriptor, holds what was named before only.
    const QString onVolume = QFile::decodeName(root->pathThroughDescriptor({}));
    // staged.ogg never got its name, and as hidden files are listed, this also shows that no
    // temporary is left on the volume.
    EXPECT_EQ(FilesIn(onVolume), QStringList{QStringLiteral("before.ogg")}) << pathThrough;

    // Another volume mounted on the same folder is not the player either.
    const ScopedTmpfs other(player, "size=1m");
    ASSERT_TRUE(other.mounted());
    // The path exists again and is writable, so looking at the path alone would be fooled; the
    // root must recognise its own volume.
    EXPECT_FALSE(root->stillMounted());
    EXPECT_EQ(CopyToPlayer(root, source, "other.ogg"), TransferFailure::PlayerRemoved);
    EXPECT_TRUE(FilesIn(player).isEmpty());
    // Only a newly opened root belongs to the new volume; the old one does not pass over to it.
    EXPECT_TRUE(PlayerRoot::open(player)->stillMounted());
}

}  // namespace
