// Dropped folders: the music inside, in the order a person reads it, nothing else.
#include "support/TestFiles.h"
#include "transfer/FolderIntake.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <vector>

// Checks NaturalLess on pairs of names, then ExpandDroppedFolders on real folder trees built in a
// QTemporaryDir. The trees hold one-byte files, with symbolic links or a bind mount added where a
// case needs them. Each call gets the dropped paths and a set of audio extensions, and the test
// reads the result's lists: files, skipped, emptyFolders and leftOut. The files are compared as a
// whole list, so their order counts as much as what is in them.
TEST(NaturalLess, OrdersNumbersByValueAndIgnoresCase)
{
    // Plain text order would put "10 a.mp3" before "2 b.mp3", because '1' sorts before '2'. "01"
    // and "1" have the same value, so "intro" against "outro" decides that pair. Equal names must
    // give false both ways, as a sort needs a strict order.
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
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(album + "/" + f).path());
        WriteFile(album + "/" + f, "x");
    }
    // The target is relative to the link's own folder, so "loop" leads back to Album itself.
    ASSERT_EQ(::symlink(".", QFile::encodeName(album + "/loop").constData()), 0);  // would never end
    const QString loose = dir.filePath("loose.txt");
    WriteFile(loose, "x");
    // This folder is not literally empty: it has a subfolder with a text file but no music. Only
    // the dropped folder is expected in emptyFolders, not its "sub".
    const QString empty = dir.filePath("Empty");
    QDir().mkpath(empty + "/sub");
    WriteFile(empty + "/sub/readme.txt", "x");

    // The set names only mp3 and flac, yet the .ogg song and the .LRC lyrics are expected as well,
    // and the upper-case .FLAC matches. The loose text file stays because it was dropped itself
    // and not found in a folder.
    const FolderIntake intake = ExpandDroppedFolders({loose, album, empty}, {"mp3", "flac"});
    const QStringList expected = {loose, album + "/2 b.mp3", album + "/3 c.ogg", album + "/10 a.mp3",
                                  album + "/CD 2/1.FLAC", album + "/CD 2/words.LRC", album + "/CD 10/1.flac"};
    EXPECT_EQ(intake.files, expected);
    EXPECT_EQ(intake.emptyFolders, QStringList({empty}));
    EXPECT_TRUE(intake.skipped.contains(album + "/cover.jpg"));
    EXPECT_TRUE(intake.skipped.contains(album + "/4 d.wma"));  // no decoder for it here
    EXPECT_TRUE(intake.skipped.contains(empty + "/sub/readme.txt"));
    // Hidden files, and files in hidden folders, must be in neither list, so they are not even
    // reported as skipped. The same goes for anything reached through the link.
    for (const QString& f : intake.files + intake.skipped)
        EXPECT_FALSE(f.contains("/.") || f.contains("/loop/")) << f.toStdString();
}

namespace {
// Unmounts however the test ends.
struct BindMount {
    QByteArray point;
    bool mounted = false;
    // The target folder must already exist. A bind mount takes no file system type or data, hence
    // the null pointers. A refused mount leaves mounted false, and the destructor then does
    // nothing.
    BindMount(const QString& source, const QString& target)
        : point(QFile::encodeName(target))
    {
        mounted = ::mount(QFile::encodeName(source).constData(), point.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        // MNT_DETACH takes the mount out of the tree even while something still uses it.
        if (mounted)
            ::umount2(point.constData(), MNT_DETACH);
    }
};
}  // namespace

// Folders reached more than once (links, bind mounts) are gone into once and reported;
// depth alone never leaves anything out.
TEST(ExpandDroppedFolders, GoesIntoEveryFolderOnceAtAnyDepth)
{
    const QString deep = QStringLiteral("d/").repeated(100);
    const struct Case {
        const char* name;
        // A null entry stands for the file 100 folders deep, whose path is built at run time.
        std::vector<const char*> files;                        // made with content
        std::vector<std::pair<const char*, const char*>> links;  // link -> target
        const char* bind;      // a folder bound onto "A/bound", or null
        QString drop;          // under the test folder
        // Paths are in natural order over the whole path, so "A/sub/y.mp3" comes before "A/x.mp3".
        // Of two ways to one folder, the first in that order gets the songs.
        QStringList taken;     // expected, under the test folder
        // The way that is not followed is listed, not what lies behind it. With A and B linked to
        // each other, the walk takes "A/to b/b.mp3", then finds that "A/to b/to a" is A again and
        // reports that path.
        QStringList leftOut;   // expected, under the test folder
    } cases[] = {
        {"a link back up the tree", {"A/x.mp3", "A/sub/y.mp3"}, {{"A/sub/back", ".."}}, nullptr, "A",
         {"A/sub/y.mp3", "A/x.mp3"}, {"A/sub/back"}},
        {"two folders linked to each other", {"A/a.mp3", "B/b.mp3"}, {{"A/to b", "../B"}, {"B/to a", "../A"}}, nullptr,
         "A", {"A/a.mp3", "A/to b/b.mp3"}, {"A/to b/to a"}},
        {"one folder through two links", {"Shared/s.mp3", "A/own.mp3"},
         {{"A/1 first", "../Shared"}, {"A/2 second", "../Shared"}}, nullptr, "A",
         {"A/1 first/s.mp3", "A/own.mp3"}, {"A/2 second"}},
        {"a file 100 folders deep", {"A/top.mp3", nullptr}, {}, nullptr, "A",
         {"A/" + deep + "deep.mp3", "A/top.mp3"}, {}},
        {"a bind mount of a folder inside itself", {"A/x.mp3", "A/bound/.keep"}, {}, "A", "A", {"A/x.mp3"}, {"A/bound"}},
        {"a dangling link and a link to a file", {"A/x.mp3"}, {{"A/gone.mp3", "nothing"}, {"A/y.mp3", "x.mp3"}}, nullptr,
         "A", {"A/x.mp3", "A/y.mp3"}, {"A/gone.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path() + "/";
        for (const char* f : c.files) {
            const QString path = root + (f ? QString::fromUtf8(f) : "A/" + deep + "deep.mp3");
            QDir().mkpath(QFileInfo(path).path());
            WriteFile(path, "x");
        }
        for (const auto& [link, target] : c.links) {
            QDir().mkpath(QFileInfo(root + link).path());
            // The target is stored as written and resolved from the link's folder, so ".." in
            // "A/sub/back" means A.
            ASSERT_EQ(::symlink(target, QFile::encodeName(root + link).constData()), 0);
        }
        // Declared after dir so that it is destroyed first. Were the mount still there when
        // QTemporaryDir removes its tree, the removal would go through it into the bound folder.
        std::optional<BindMount> bound;
        if (c.bind) {
            // The mounted folder has the same device and inode as A, but its path holds no link
            // that could be resolved. Files are written before this, as the mount covers what
            // "A/bound" held.
            bound.emplace(root + c.bind, root + "A/bound");
            if (!bound->mounted) {
                std::cerr << "NOTE: cannot bind-mount here (needs root); case left out\n";
                // Only this case is left out; the loop goes on with the next one.
                continue;
            }
        }
        const FolderIntake intake = ExpandDroppedFolders({root + c.drop}, {"mp3"});
        QStringList taken, leftOut;
        // The temporary folder's name differs in each run, so it is cut off before comparing.
        for (const QString& f : intake.files)
            taken.append(f.mid(root.size()));
        for (const FolderIntake::LeftOut& l : intake.leftOut)
            leftOut.append(l.path.mid(root.size()));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(leftOut, c.leftOut);
        EXPECT_TRUE(intake.emptyFolders.isEmpty());
    }
}

TEST(ExpandDroppedFolders, APathWithANulIsNeverTaken)
{
    // Cut at the NUL, the path would name a folder with subfolders; it must be refused
    // rather than walked (which went round the same folder again and again).
    QTemporaryDir dir;
    for (const char* f : {"A/1/x.mp3", "A/2/y.mp3"}) {
        QDir().mkpath(QFileInfo(dir.filePath(f)).path());
        WriteFile(dir.filePath(f), "x");
    }
    // Cut at the NUL, both paths would name things that exist: the folder A and the song x.mp3. A
    // check that merely looked for missing files would therefore let them through.
    const QString withNul = dir.filePath("A") + QChar(u'\0') + "/more";
    const QString file = dir.filePath("A/1/x.mp3") + QChar(u'\0') + ".txt";
    const FolderIntake intake = ExpandDroppedFolders({withNul, file, dir.filePath("A")}, {"mp3"});
    EXPECT_EQ(intake.files, QStringList({dir.filePath("A/1/x.mp3"), dir.filePath("A/2/y.mp3")}));
    // The entries are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(intake.leftOut.size(), 2);
    EXPECT_EQ(intake.leftOut[0].path, withNul);
    EXPECT_EQ(intake.leftOut[1].path, file);
    EXPECT_EQ(intake.leftOut[0].reason, QStringLiteral("the path holds a NUL character"));
}

TEST(ExpandDroppedFolders, AFolderGivenWithATrailingSlashGivesPlainPaths)
{
    // The root folder "/" is the case users meet; any folder given so takes the same path.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("A/B"));
    WriteFile(dir.filePath("A/B/x.mp3"), "x");
    WriteFile(dir.filePath("A/notes.txt"), "x");
    // Joining names to the folder as given would yield "A//B/x.mp3". Both the songs and the
    // skipped files must come without the doubled slash.
    const FolderIntake intake = ExpandDroppedFolders({dir.filePath("A") + "/"}, {"mp3"});
    EXPECT_EQ(intake.files, QStringList{dir.filePath("A/B/x.mp3")});
    EXPECT_EQ(intake.skipped, QStringList{dir.filePath("A/notes.txt")});
}
