/*
 * Runs the drive table on a mount table written to a temporary folder, with the volume folders and
 * pinned letters given by environment variables. Tests that need the variables set them before
 * building the table. Rewriting the file plays the part of plugging and unplugging;
 * logicalDrives() then reads it and hands out letters, and info() answers from that read.
 */
#include "platform/SystemDriveTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {
// Sets an environment variable for the length of a test.
class EnvScope {
public:
    // The old value is saved in the initialisers, before the body overwrites it. The environment
    // belongs to the whole process, so a value left behind would reach the tests that run later.
    EnvScope(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvScope()
    {
        // A variable that was set but empty has to come back as empty, not vanish, hence the
        // separate flag.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Not copied: the name must outlive the scope, as the literals passed here do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

constexpr quint32 bit(char letter) { return 1u << (letter - 'A'); }

class SystemDriveTableTest : public testing::Test {
protected:
    // Replaces the whole table. The file is closed on return, so the next read finds the complete
    // text. A failed assertion leaves only this helper, not the test that called it.
    void writeMounts(const QByteArray& text)
    {
        QFile f(mountsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString mountsPath() const { return dir.filePath("mountinfo"); }
    QByteArray mountLine(const QString& point) const
    {
        // Spaces are the only characters escaped, which is enough for the paths used here.
        QByteArray escaped = QFile::encodeName(point).replace(" ", "\\040");
        return "80 27 8:17 / " + escaped + " rw - vfat /dev/sdb1 rw\n";
    }

    QTemporaryDir dir;
};
}  // namespace

TEST_F(SystemDriveTableTest, VolumesUnderTheVolumeFoldersGetLettersAndRoots)
{
    const QString media = dir.filePath("media");
    QDir().mkpath(media + "/ann/MY PLAYER");
    EnvScope dirs("TUNEWELL_VOLUME_DIRS", QFile::encodeName(media) + ":/nowhere");
    writeMounts(mountLine("/mnt/ignored") + mountLine(media + "/ann/MY PLAYER"));

    SystemDriveTable table(mountsPath());
    // C: is the root folder and needs no line in the table. /mnt/ignored gets no letter because
    // the variable replaces the usual folders.
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('D'));
    EXPECT_EQ(table.info('C').root, QString("/"));
    const DriveInfo d = table.info('D');
    EXPECT_EQ(d.root, media + "/ann/MY PLAYER/");
    EXPECT_EQ(d.mountPoint, media + "/ann/MY PLAYER");
    EXPECT_EQ(d.label, QString("MY PLAYER"));
    EXPECT_TRUE(table.info('E').root.isEmpty());

    // The space is the file system's, for the calling user.
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(d.root).constData(), &vfs), 0);
    const DriveSpace space = table.space('D');
    // Blocks are counted in f_frsize units, not f_bsize. The vfat line is only text, so the
    // figures are those of the file system holding the temporary folder.
    EXPECT_EQ(space.totalBytes, qint64(vfs.f_blocks) * qint64(vfs.f_frsize));
    EXPECT_GT(space.freeBytes, 0);
    EXPECT_LE(space.freeBytes, space.totalBytes);
    // Unknown space is -1, because 0 would be a real answer: a full drive.
    EXPECT_EQ(table.space('E').freeBytes, -1);
    EXPECT_EQ(table.space('E').totalBytes, -1);
}

TEST_F(SystemDriveTableTest, InfoAnswersFromTheLatestReadOnly)
{
    const QString media = dir.filePath("media");
    EnvScope dirs("TUNEWELL_VOLUME_DIRS", QFile::encodeName(media));
    writeMounts(mountLine(media + "/a"));
    SystemDriveTable table(mountsPath());
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('D'));

    // b now stands first in the table, yet must not take D from a. Neither folder exists on disk:
    // a line in the table is enough for a letter.
    writeMounts(mountLine(media + "/b") + mountLine(media + "/a"));
    EXPECT_EQ(table.info('D').mountPoint, media + "/a");  // no new read yet
    EXPECT_TRUE(table.info('E').root.isEmpty());
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('D') | bit('E'));
    EXPECT_EQ(table.info('D').mountPoint, media + "/a");  // a keeps its letter
    EXPECT_EQ(table.info('E').mountPoint, media + "/b");

    writeMounts(mountLine(media + "/b"));
    // b stays at E although D is free again.
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('E'));
}

TEST_F(SystemDriveTableTest, PinnedLettersFollowTheirFolder)
{
    const QString player = dir.filePath("player");
    QDir().mkpath(player);
    EnvScope dirs("TUNEWELL_VOLUME_DIRS", QFile::encodeName(dir.filePath("media")));
    EnvScope pin("TUNEWELL_DRIVE_D", QFile::encodeName(player));
    writeMounts(mountLine(dir.filePath("media") + "/stick"));

    SystemDriveTable table(mountsPath());
    // The pin holds D, so the stick starts at E.
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('D') | bit('E'));
    EXPECT_EQ(table.info('D').root, player + "/");
    EXPECT_EQ(table.info('E').mountPoint, dir.filePath("media") + "/stick");

    QDir(player).removeRecursively();  // unplugged: D: goes, and stays reserved
    // Unlike a volume from the table, a pinned folder has to exist at the time of the read.
    EXPECT_EQ(table.logicalDrives(), bit('C') | bit('E'));
    EXPECT_TRUE(table.info('D').root.isEmpty());
}

TEST_F(SystemDriveTableTest, MissingMountTableLeavesOnlyC)
{
    SystemDriveTable table(dir.filePath("no-such-file"));
    EXPECT_EQ(table.logicalDrives(), bit('C'));
    EXPECT_EQ(table.info('C').root, QString("/"));
}
