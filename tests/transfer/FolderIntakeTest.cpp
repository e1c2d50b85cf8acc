// Dropped folders: the music inside, in the order a person reads it, nothing else.
#include "support/TestFiles.h"
#include "transfer/FolderIntake.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(NaturalLess, OrdersNumbersByValueAndIgnoresCase)
{
    const struct { const char* a; const char* b; bool less; } cases[] = {
        {"2 b.mp3", "10 a.mp3", true},  {"10 a.mp3", "2 b.mp3", false}, {"track 9", "Track 10", true},
        {"a.mp3", "B.mp3", true},       {"B.mp3", "a.mp3", false},      {"disc 1/x", "disc 1/x", false},
        {"01 intro", "1 outro", true},  {"song", "song 2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NaturalLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less) << c.a << " < " << c.b;
}

TEST(ExpandDroppedFolders, TakesTheMusicInPathOrderAndSkipsTheRest)
{
    QTemporaryDir dir;
    const QString album = dir.filePath("Album");
    for (const char* f : {"10 a.mp3", "2 b.mp3", "cover.jpg", "list.m3u", "notes.txt", ".hidden.mp3",
                          ".secret/x.mp3", "CD 10/1.flac", "CD 2/1.FLAC", "CD 2/words.LRC", "3 c.ogg",
                          "noextension", "4 d.wma"}) {
        QDir().mkpath(QFileInfo(album + "/" + f).path());
        WriteFile(album + "/" + f, "x");
    }
    ASSERT_EQ(::symlink("..", QFile::encodeName(album + "/loop").constData()), 0);  // would never end
    const QString loose = dir.filePath("loose.txt");
    WriteFile(loose, "x");
    const QString empty = dir.filePath("Empty");
    QDir().mkpath(empty + "/sub");
    WriteFile(empty + "/sub/readme.txt", "x");

    const FolderIntake intake = ExpandDroppedFolders({loose, album, empty}, {"mp3", "flac"});
    const QStringList expected = {loose, album + "/2 b.mp3", album + "/3 c.ogg", album + "/10 a.mp3",
                                  album + "/CD 2/1.FLAC", album + "/CD 2/words.LRC", album + "/CD 10/1.flac"};
    EXPECT_EQ(intake.files, expected);
    EXPECT_EQ(intake.emptyFolders, QStringList({empty}));
    EXPECT_TRUE(intake.skipped.contains(album + "/cover.jpg"));
    EXPECT_TRUE(intake.skipped.contains(album + "/4 d.wma"));  // no decoder for it here
    EXPECT_TRUE(intake.skipped.contains(empty + "/sub/readme.txt"));
    for (const QString& f : intake.files + intake.skipped)
        EXPECT_FALSE(f.contains("/.") || f.contains("/loop/")) << f.toStdString();
}
