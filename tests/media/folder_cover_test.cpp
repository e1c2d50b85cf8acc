// Which picture of an album's folder is its cover, and that only a regular file of a
// bounded size is ever read for it.
#include "media/FolderCover.h"
#include "platform/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using media::FolderCoverPath;
using media::FolderCoverPicture;
using media::PickFolderCover;

namespace {

QByteArray Picked(const QList<QByteArray>& names)
{
    const qsizetype i = PickFolderCover(names);
    return i < 0 ? QByteArray("(none)") : names.at(i);
}

bool Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace

TEST(FolderCover, NamesInOrderOfPreferenceInAnyCaseElseTheOnlyPicture)
{
    const struct {
        QList<QByteArray> names;
        QByteArray cover;
    } cases[] = {
        {{"01 a.mp3", "cover.jpg"}, "cover.jpg"},
        {{"COVER.JPG"}, "COVER.JPG"},
        {{"Cover.Jpeg"}, "Cover.Jpeg"},
        {{"cover.PNG"}, "cover.PNG"},
        {{"Folder.jpg"}, "Folder.jpg"},
        {{"FRONT.jpeg"}, "FRONT.jpeg"},
        {{"album.png"}, "album.png"},
        // Names first, then extensions.
        {{"album.jpg", "front.jpg", "folder.jpg", "cover.png"}, "cover.png"},
        {{"folder.png", "folder.jpeg", "folder.jpg"}, "folder.jpg"},
        {{"front.png", "album.jpg"}, "front.png"},
        // Names that differ in case only: the same pick whatever the folder's order.
        {{"cover.jpg", "Cover.jpg"}, "Cover.jpg"},
        {{"Cover.jpg", "cover.jpg"}, "Cover.jpg"},
        // Else the one picture of the folder, whatever its name.
        {{"scan 1.JPG", "01 a.mp3", "notes.txt"}, "scan 1.JPG"},
        {{"art.webp"}, "art.webp"},
        {{"back.jpg", "inlay.png"}, "(none)"},  // which of two? neither
        // Hidden names never count; nor names that only look like pictures.
        {{".cover.jpg", "._cover.jpg", "booklet.pdf"}, "(none)"},
        {{"._folder.jpg", "disc.png"}, "disc.png"},
        {{".jpg", "cover.jpg.txt", "covers.jpg"}, "covers.jpg"},
        {{}, "(none)"},
    };
    for (const auto& c : cases) {
        QByteArray shown;
        for (const QByteArray& n : c.names)
            shown += n + " | ";
        EXPECT_EQ(Picked(c.names), c.cover) << shown.constData();
    }
}

// On disk: a folder or a pipe by a cover's name is passed over (the pipe never opened, so
// nothing hangs); a picture larger than allowed is not read; the source's folder is the
// one searched.
TEST(FolderCover, OnlyARegularFileOfBoundedSizeIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString album = dir.filePath(QStringLiteral("Album"));
    ASSERT_TRUE(QDir().mkpath(album + QStringLiteral("/cover.jpg")));  // a folder
    ASSERT_EQ(::mkfifo(QFile::encodeName(album + QStringLiteral("/folder.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(Write(album + QStringLiteral("/front.png"), "png bytes"));
    const QByteArray song = QFile::encodeName(album + QStringLiteral("/01 a.wav"));
    EXPECT_EQ(FolderCoverPath(song), QFile::encodeName(album + QStringLiteral("/front.png")));
    EXPECT_EQ(FolderCoverPicture(song), QByteArray("png bytes"));

    // Too large: taken as the cover by its name, but not read.
    QFile big(album + QStringLiteral("/Cover.JPEG"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(media::FolderCoverMaxBytes + 1));
    big.close();
    EXPECT_EQ(FolderCoverPath(song), QFile::encodeName(big.fileName()));
    EXPECT_TRUE(FolderCoverPicture(song).isEmpty());

    // A folder with no picture at all.
    const QString bare = dir.filePath(QStringLiteral("Bare"));
    ASSERT_TRUE(QDir().mkpath(bare));
    EXPECT_TRUE(FolderCoverPath(QFile::encodeName(bare + QStringLiteral("/a.wav"))).isEmpty());

    QByteArray data;
    EXPECT_EQ(ReadBoundedFile(QFile::encodeName(album + QStringLiteral("/folder.jpg")), 100, data),
              BoundedReadResult::NotRegular);
    EXPECT_EQ(ReadBoundedFile(QFile::encodeName(album + QStringLiteral("/front.png")), 5, data),
              BoundedReadResult::TooLarge);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(ReadBoundedFile(QFile::encodeName(album + QStringLiteral("/none")), 5, data), BoundedReadResult::Missing);
    EXPECT_EQ(ReadBoundedFile(QFile::encodeName(album + QStringLiteral("/front.png")), 9, data), BoundedReadResult::Ok);
    EXPECT_EQ(data, QByteArray("png bytes"));
}
