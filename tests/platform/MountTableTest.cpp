/*
 * Feeds a fixed mount table, as text, to the parser and to the filter that picks volumes, and
 * gives the letter map plain lists of paths, so the machine's own mounts play no part. Mount
 * points stay byte arrays all the way. The letter map keeps its state from one update() to the
 * next, so the checks in its tests depend on the order of those calls. In its masks bit 0 is A:,
 * which makes D: 1u << 3.
 */
#include "platform/MountTable.h"

#include <gtest/gtest.h>

namespace {
// Captured from a desktop with a USB player, a share under /mnt, an automount point
// (itself and a file system mounted over it) and system mounts outside the volume folders.
const QByteArray kMountInfo =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "60 27 0:45 / /mnt rw,relatime - tmpfs tmpfs rw\n"
    "61 60 0:46 / /mnt/auto rw,relatime shared:7 - autofs systemd-1 rw,fd=40\n"
    "62 61 8:33 / /mnt/auto rw,relatime - vfat /dev/sdc1 rw\n"
    "70 27 8:17 / /media/ann/MY\\040PLAYER rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw\n"
    "71 27 8:18 / /run/media/ann/tab\\011and\\134slash rw - exfat /dev/sdb2 rw\n"
    "72 27 0:50 / /mnt/share rw - nfs server:/export rw\n"
    "73 27 0:51 / /media rw - tmpfs tmpfs rw\n"
    "garbage line\n"
    "74 27 8:19 / /media/ann/MY\\040PLAYER rw - vfat /dev/sdb1 rw\n";

const QStringList kDefaultDirs = {"/media", "/run/media", "/mnt"};
}  // namespace

TEST(MountTable, ParsesFieldsAndUndoesEscapes)
{
    const QList<MountEntry> entries = ParseMountInfo(kMountInfo);
    // Repeated mount points are kept at this stage: both MY PLAYER lines count, as entries 5 and
    // 9.
    ASSERT_EQ(entries.size(), 10);  // the garbage line is skipped
    EXPECT_EQ(entries[5].mountPoint, QByteArray("/media/ann/MY PLAYER"));
    EXPECT_EQ(entries[5].fsType, QByteArray("vfat"));  // found behind the optional fields
    EXPECT_EQ(entries[5].source, QByteArray("/dev/sdb1"));
    EXPECT_EQ(entries[6].mountPoint, QByteArray("/run/media/ann/tab\tand\\slash"));
    EXPECT_EQ(entries[3].fsType, QByteArray("autofs"));
}

TEST(MountTable, UnescapeLeavesLoneBackslashesAlone)
{
    EXPECT_EQ(UnescapeMountField("a\\040b\\012"), QByteArray("a b\n"));
    // Two digits are too few for an escape and 9 is no octal digit, so both strings come back
    // whole.
    EXPECT_EQ(UnescapeMountField("a\\04"), QByteArray("a\\04"));
    EXPECT_EQ(UnescapeMountField("a\\9999"), QByteArray("a\\9999"));
}

TEST(MountTable, VolumesAreInsideTheFoldersNeverAutomountsOnceEach)
{
    const QList<QByteArray> volumes = VolumeMountPoints(ParseMountInfo(kMountInfo), kDefaultDirs);
    // Seven of the ten entries drop out: /proc and / lie elsewhere, /mnt and /media are the
    // folders themselves, /mnt/auto goes together with the vfat mounted over it, and the second MY
    // PLAYER repeats the first.
    const QList<QByteArray> expected = {"/media/ann/MY PLAYER", "/run/media/ann/tab\tand\\slash",
                                        "/mnt/share"};
    EXPECT_EQ(volumes, expected);
}

TEST(MountTable, VolumeFoldersCanBeReplaced)
{
    // A slash at the end of a folder makes no difference, and /proc as a folder does not take in
    // the mount on /proc itself.
    const QList<QByteArray> volumes = VolumeMountPoints(ParseMountInfo(kMountInfo), {"/mnt/", "/proc"});
    EXPECT_EQ(volumes, QList<QByteArray>{"/mnt/share"});
    EXPECT_TRUE(VolumeMountPoints(ParseMountInfo(kMountInfo), {}).isEmpty());
}

TEST(DriveLetterMap, LettersAreKeptWhileMountedAndReusedLowestFirst)
{
    DriveLetterMap map;
    map.update({"/media/a", "/media/b"}, 0);
    EXPECT_EQ(map.volume('D'), QByteArray("/media/a"));
    EXPECT_EQ(map.volume('E'), QByteArray("/media/b"));

    map.update({"/media/b"}, 0);  // a goes: D is free, b keeps E
    EXPECT_TRUE(map.volume('D').isEmpty());
    EXPECT_EQ(map.volume('E'), QByteArray("/media/b"));

    // c takes D, the lowest free letter; d has to pass over E, which b still holds, and gets F.
    map.update({"/media/b", "/media/c", "/media/d"}, 0);
    EXPECT_EQ(map.volume('D'), QByteArray("/media/c"));
    EXPECT_EQ(map.volume('E'), QByteArray("/media/b"));
    EXPECT_EQ(map.volume('F'), QByteArray("/media/d"));
    EXPECT_EQ(map.mask(), (1u << 3) | (1u << 4) | (1u << 5));
}

TEST(DriveLetterMap, PinnedLettersAreSkippedAndZIsNeverGiven)
{
    DriveLetterMap map;
    const quint32 pinD = 1u << 3;
    QList<QByteArray> volumes;
    for (int i = 0; i < 30; ++i)
        volumes.append("/media/v" + QByteArray::number(i));
    // With D pinned, E to Y are 21 letters, for v0 to v20; the other nine volumes get none.
    map.update(volumes, pinD);
    EXPECT_TRUE(map.volume('D').isEmpty());
    EXPECT_EQ(map.volume('E'), QByteArray("/media/v0"));
    EXPECT_EQ(map.volume('Y'), QByteArray("/media/v20"));
    EXPECT_TRUE(map.volume('Z').isEmpty());
    EXPECT_EQ(map.mask() & ((1u << 25) | 0x7u), 0u);  // no Z:, A:, B: or C:

    // A pin taking a volume's letter moves that volume to a free one.
    map.update({"/media/v0"}, pinD | (1u << 4));
    // F belonged to v1, which is missing from this list, so it is free again within the same call.
    EXPECT_EQ(map.volume('F'), QByteArray("/media/v0"));
}
