// Transcodes onto a real FAT file system, as portable players have: a FAT image made with
// mkfs.vfat and mounted through fusefat (the kernel's vfat driver is not available
// everywhere). Names that FAT refuses arrive under their safe names; where the driver
// refuses a name all the same, the run fails with that reason and the user keeps
// everything.
#include "gst_fixtures.h"
#include "job_runner.h"

#include "media/MediaRun.h"
#include "platform/FileOps.h"
#include "support/TestFiles.h"
#include "transfer/PlayerFileName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <ostream>

inline void PrintTo(TransferFailure failure, std::ostream* os)
{
    *os << (failure == TransferFailure::None ? std::string("None") : TransferFailureText(failure).toStdString());
}

namespace {

constexpr long FuseMagic = 0x65735546;

QString Tool(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

bool IsFuseMount(const QString& folder)
{
    struct statfs fs {};
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_type == FuseMagic;
}

class FatPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "FUSE is not available here (needs root and /dev/fuse)";
        const QString mkfs = Tool(QStringLiteral("mkfs.vfat"));
        const QString fusefat = Tool(QStringLiteral("fusefat"));
        if (mkfs.isEmpty() || fusefat.isEmpty())
            GTEST_SKIP() << "mkfs.vfat (dosfstools) or fusefat is not installed";
        ASSERT_TRUE(dir.isValid());
        image = dir.filePath(QStringLiteral("player.img"));
        player = dir.filePath(QStringLiteral("player"));
        ASSERT_TRUE(QDir().mkpath(player));
        // FAT16, as a small player is formatted: its root folder holds 512 entries.
        ASSERT_EQ(fixtures::RunTool(mkfs, {QStringLiteral("-F"), QStringLiteral("16"), QStringLiteral("-C"), image,
                                           QStringLiteral("16384")}),
                  0);
        ASSERT_EQ(fixtures::RunTool(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, player}), 0);
        QElapsedTimer waited;
        waited.start();
        while (!IsFuseMount(player) && waited.elapsed() < 5000)
            QThread::msleep(20);
        mounted = IsFuseMount(player);
        ASSERT_TRUE(mounted) << "fusefat did not mount the image";
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(player).constData(), MNT_DETACH);
    }
    QStringList PlayerFiles() const { return QDir(player).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    QString image, player;
    bool mounted = false;
};

TEST_F(FatPlayerTest, NamesFatRefusesArriveUnderSafeNamesAndRefusalsLoseNothing)
{
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(fixtures::MakeTone(tone, {fixtures::Format::Wav, 0.3}));
    const QByteArray original = ReadFile(tone);
    const QString music = dir.filePath(QStringLiteral("music"));
    QDir().mkpath(music);
    struct Case {
        QString source;       // file name in the music folder
        QString onPlayer;     // expected name on the player; empty: refused by the driver
    };
    const Case cases[] = {
        // fusefat refuses names that are not ASCII (a real FAT takes them): the run fails
        // with that reason, and the transcodes after it are not blocked by anything it left.
        {QStringLiteral("Mädchen.wav"), {}},
        {QStringLiteral("What? Live: \"1999\" <remix> *|.wav"), QStringLiteral("What_ Live_ _1999_ _remix_ __.ogg")},
        {QStringLiteral("back\\slash.mp3"), QStringLiteral("back_slash.ogg")},
        {QStringLiteral("ends with a dot."), QStringLiteral("ends with a dot..ogg")},
        // The longest name Linux takes; with ".ogg" it would be 259 bytes.
        {QString(250, QLatin1Char('x')) + QStringLiteral(".flac"), QString(250, QLatin1Char('x')) + QStringLiteral("..ogg")},
    };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QString source = music + '/' + c.source;
        ASSERT_TRUE(QFile::copy(tone, source));
        const QString final = TranscodeName(player + '/', source);

        const testjobs::JobEnd end = testjobs::RunMediaJob(source, final, player + QStringLiteral("/new_song.ogg"));
        const bool ok = end.ok;

        EXPECT_EQ(ReadFile(source), original) << "the source is never changed or renamed";
        if (c.onPlayer.isEmpty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(end.failure, TransferFailure::NameNotAllowed);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(final, player + '/' + c.onPlayer);
            EXPECT_EQ(fixtures::RunTool(QStringLiteral("ogginfo"), {final}), 0);
            expected << c.onPlayer;
        }
        EXPECT_EQ(PlayerFiles().size(), expected.size()) << PlayerFiles().join(QStringLiteral(" | ")).toStdString();
    }
    expected.sort();
    QStringList got = PlayerFiles();
    got.sort();
    EXPECT_EQ(got, expected) << "no temporary file is left";
}

TEST_F(FatPlayerTest, AFullRootFolderIsToldApartFromAFullOrReadOnlyPlayer)
{
    // Fill the root's entries: long names first (several entries each), then short ones (one
    // each), until the folder takes no new file, while most of the volume stays free.
    int made = 0;
    for (const bool longNames : {true, false}) {
        for (int n = 0; n < 1024; ++n) {
            const QString name = longNames ? QStringLiteral("A song with a long name %1.ogg").arg(n)
                                           : QStringLiteral("S%1.OGG").arg(n, 4, 10, QLatin1Char('0'));
            QFile file(player + '/' + name);
            if (!file.open(QIODevice::NewOnly))
                break;
            ++made;
        }
    }
    ASSERT_GT(made, 100);
    ASSERT_LE(made, 512);
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(player).constData(), &fs), 0);
    ASSERT_GT(std::uint64_t(fs.f_bavail) * fs.f_frsize, 8u * 1024 * 1024) << "the volume still has space";

    // A copy and a transcode both say so, and leave nothing.
    const QString clip = dir.filePath(QStringLiteral("clip.ogg"));
    ASSERT_TRUE(fixtures::MakeTone(clip, {fixtures::Format::Ogg, 0.3}));
    EXPECT_EQ(CopyToPlayer(QFile::encodeName(clip), QFile::encodeName(player + QStringLiteral("/clip.ogg"))),
              TransferFailure::RootFolderFull);
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(fixtures::MakeTone(tone, {fixtures::Format::Wav, 0.3}));
    const testjobs::JobEnd end = testjobs::RunMediaJob(tone, player + QStringLiteral("/tone.ogg"),
                                                       player + QStringLiteral("/new_song.ogg"));
    EXPECT_FALSE(end.ok);
    EXPECT_EQ(end.failure, TransferFailure::RootFolderFull);
    EXPECT_EQ(PlayerFiles().size(), made) << "nothing is left of either";
    EXPECT_EQ(TransferFailureText(TransferFailure::RootFolderFull), QStringLiteral("The player's main folder is full"));

    // With two files gone, the copy fits again: the folder was full, not the player.
    ASSERT_TRUE(QFile::remove(player + QStringLiteral("/A song with a long name 0.ogg")));
    ASSERT_TRUE(QFile::remove(player + QStringLiteral("/A song with a long name 1.ogg")));
    EXPECT_EQ(CopyToPlayer(QFile::encodeName(clip), QFile::encodeName(player + QStringLiteral("/clip.ogg"))),
              TransferFailure::None);
}

}  // namespace
