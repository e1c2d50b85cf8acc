// Dropped playlists: read with care into the songs they name, in order, and written to the
// player as a playlist of its own that names the songs as the player holds them.
#include "support/TestFiles.h"
#include "transfer/FolderIntake.h"
#include "transfer/PlayerPlaylist.h"
#include "transfer/PlaylistIntake.h"
#include "transfer/PlaylistReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Shown(const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); }

}  // namespace

TEST(ParsePlaylist, ReadsEveryFormOfEntry)
{
    const QString m3u = QStringLiteral("/music/Mix/list.m3u");
    const QString m3u8 = QStringLiteral("/music/Mix/list.m3u8");
    const QString pls = QStringLiteral("/music/Mix/list.pls");
    const struct {
        const char* name;
        QString playlist;
        QByteArray data;
        QStringList paths;
        qsizetype web = 0, unreadable = 0;
    } cases[] = {
        {"plain relative, no header", m3u, "a.mp3\nsub/b.mp3\n", {"/music/Mix/a.mp3", "/music/Mix/sub/b.mp3"}},
        {"extended with CR LF and no last line end", m3u,
         "#EXTM3U\r\n#EXTINF:12,A - B\r\nb.mp3\r\n#EXTINF:-1,C\r\n/abs/c.flac",
         {"/music/Mix/b.mp3", "/abs/c.flac"}},
        {"CR alone ends lines too", m3u, "a.mp3\rb.mp3\r", {"/music/Mix/a.mp3", "/music/Mix/b.mp3"}},
        {"../ and ./ are resolved", m3u, "../Other/x.mp3\n./y.mp3\n../../../../z.mp3\n",
         {"/music/Other/x.mp3", "/music/Mix/y.mp3", "/z.mp3"}},
        {"blanks around, blank lines, comments of any kind", m3u, "  a.mp3  \n\n   \n# note\n  #EXTINF:1,x\n",
         {"/music/Mix/a.mp3"}},
        {"once each", m3u, "a.mp3\nA.mp3\n./a.mp3\n/music/Mix/a.mp3\n", {"/music/Mix/a.mp3", "/music/Mix/A.mp3"}},
        {"UTF-8 with a byte-order mark", m3u8, "\xEF\xBB\xBF" "Caf\xC3\xA9.mp3\n", {QStringLiteral("/music/Mix/Café.mp3")}},
        {"Latin-1", m3u, "Caf\xE9.mp3\n", {QStringLiteral("/music/Mix/Café.mp3")}},
        {"UTF-16 with a byte-order mark", m3u,
         QByteArray("\xFF\xFE" "a\0.\0m\0p\0" "3\0\n\0", 14), {"/music/Mix/a.mp3"}},
        {"file addresses with escapes", m3u,
         "file:///music/Caf%C3%A9%20x.mp3\nfile://localhost/m/b%23c.mp3\nFILE:///m/q.mp3?x#frag\nfile:/m/d.mp3\n",
         {QStringLiteral("/music/Café x.mp3"), "/m/b#c.mp3", "/m/q.mp3", "/m/d.mp3"}},
        {"web addresses and another machine's files are no songs here", m3u,
         "http://radio.example/stream\nhttps://x.example/a.mp3\nrtsp://cam/1\nfile://nas/music/a.mp3\nok.mp3\n",
         {"/music/Mix/ok.mp3"}, 3, 1},
        {"Windows names: backslashes, a drive letter is a name here", m3u, "Album\\01 a.mp3\nC:\\Music\\b.mp3\n",
         {"/music/Mix/Album/01 a.mp3", "/music/Mix/C:/Music/b.mp3"}},
        {"a name with a colon is no address", m3u, "Artist: Song.mp3\n", {"/music/Mix/Artist: Song.mp3"}},
        {"PLS in the order of its numbers", pls,
         "[playlist]\nNumberOfEntries=3\nFile2=/abs/two.mp3\nTitle2=Two\nfile1=one.mp3\nLength1=10\nFILE3=http://x/y\nVersion=2\n",
         {"/music/Mix/one.mp3", "/abs/two.mp3"}, 1},
        {"PLS found by its first line whatever the name", m3u, "[playlist]\r\nFile1=a.mp3\r\n", {"/music/Mix/a.mp3"}},
        {"a NUL in a line", m3u, QByteArray("a.mp3\nb\0c.mp3\nd.mp3\n", 20), {"/music/Mix/a.mp3", "/music/Mix/d.mp3"}, 0, 1},
        {"an escaped NUL in an address", m3u, "file:///m/a%00b.mp3\n", {}, 0, 1},
        {"bytes that are no UTF-8 in an .m3u8 stay as the disk has them", m3u8, "a\xFF.mp3\n",
         {QString::fromUtf8("/music/Mix/a") + QChar(0xDCFF) + QStringLiteral(".mp3")}},
        {"nothing at all", m3u, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaylistEntries got = ParsePlaylist(c.data, c.playlist);
        EXPECT_EQ(got.paths, c.paths) << Shown(got.paths);
        EXPECT_EQ(got.webAddresses, c.web);
        EXPECT_EQ(got.unreadable, c.unreadable);
        EXPECT_EQ(got.beyondLimit, 0);
    }
}

// Made to do harm: a line of 10 MB, 100,000 entries, a file of nothing but line ends.
// Each is read at once, with what was left out counted.
TEST(ParsePlaylist, HostileInputsEndQuicklyAndAreCounted)
{
    QElapsedTimer clock;
    clock.start();
    const QString path = QStringLiteral("/m/x.m3u");

    QByteArray longLine = "a.mp3\n" + QByteArray(10 * 1024 * 1024, 'x') + "\nb.mp3\n";
    PlaylistEntries got = ParsePlaylist(longLine, path);
    EXPECT_EQ(got.paths, QStringList({"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(got.unreadable, 1);
    // A comment of any length is a comment.
    got = ParsePlaylist("#EXTINF:" + QByteArray(10 * 1024 * 1024, 'x') + "\nb.mp3\n", path);
    EXPECT_EQ(got.paths, QStringList({"/m/b.mp3"}));
    EXPECT_EQ(got.unreadable, 0);

    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "#EXTINF:1,x\n" + QByteArray::number(i) + ".mp3\n";
    got = ParsePlaylist(many, path);
    EXPECT_EQ(got.paths.size(), MaxPlaylistEntries);
    EXPECT_EQ(got.paths.last(), QStringLiteral("/m/%1.mp3").arg(MaxPlaylistEntries - 1));
    EXPECT_EQ(got.beyondLimit, 100000 - MaxPlaylistEntries);

    QByteArray plsMany = "[playlist]\n";
    for (int i = 100000; i > 0; --i)
        plsMany += "File" + QByteArray::number(i) + "=" + QByteArray::number(i) + ".mp3\n";
    got = ParsePlaylist(plsMany, QStringLiteral("/m/x.pls"));
    EXPECT_EQ(got.paths.size(), MaxPlaylistEntries);
    EXPECT_EQ(got.beyondLimit, 100000 - MaxPlaylistEntries);

    got = ParsePlaylist(QByteArray(8 * 1024 * 1024, '\n'), path);
    EXPECT_TRUE(got.paths.isEmpty());
    got = ParsePlaylist(QByteArray(1024 * 1024, '\0'), path);
    EXPECT_TRUE(got.paths.isEmpty());
    EXPECT_EQ(got.unreadable, 1);
    EXPECT_LT(clock.elapsed(), 20000) << "hostile playlists took " << clock.elapsed() << " ms";
}

class DroppedPlaylistTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Make(const QString& name, const QByteArray& data = "x")
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, data);
        return path;
    }
    QTemporaryDir dir;
    const QSet<QString> audio{QStringLiteral("mp3"), QStringLiteral("flac")};
};

// What a playlist names is looked at: songs go on, in order; missing files, web addresses,
// files that are not music, folders, pipes and playlists (itself among them: no loop) are
// counted and told in one notice.
TEST_F(DroppedPlaylistTest, OnlySongsGoOnAndTheRestIsTold)
{
    Make(QStringLiteral("Album/01 a.mp3"));
    Make(QStringLiteral("Album/02 b.ogg"));
    Make(QStringLiteral("Album/cover.jpg"));
    Make(QStringLiteral("Album/words.lrc"));
    Make(QStringLiteral("Other/c.FLAC"));
    Make(QStringLiteral("Other/inner.m3u"), "../Album/01 a.mp3\n");
    QDir().mkpath(Path(QStringLiteral("Album/folder.mp3")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("Album/pipe.mp3"))).constData(), 0600), 0);
    const QString list = Make(QStringLiteral("Album/Road trip.m3u8"),
                              "#EXTM3U\n02 b.ogg\n../Other/c.FLAC\n01 a.mp3\ngone.mp3\nalso gone.mp3\n"
                              "http://radio/x\ncover.jpg\nwords.lrc\nfolder.mp3\npipe.mp3\n../Other/inner.m3u\n"
                              "Road trip.m3u8\n02 b.ogg\n");
    const DroppedPlaylist p = ReadDroppedPlaylist(list, audio);
    EXPECT_EQ(p.read, BoundedReadResult::Ok);
    EXPECT_EQ(p.songs, QStringList({Path("Album/02 b.ogg"), Path("Other/c.FLAC"), Path("Album/01 a.mp3")}))
        << Shown(p.songs);
    EXPECT_EQ(p.notFound, 2);
    EXPECT_EQ(p.notMusic, 6);  // cover, lyrics, folder, pipe, another playlist, itself
    EXPECT_EQ(p.webAddresses, 1);
    EXPECT_EQ(p.notice(), QStringLiteral("Not found: 2 files named in %1.\n"
                                         "Left out, not music: 6 files named in %1.\n"
                                         "Left out, not files: 1 web address line in %1.")
                              .arg(Isolated(QStringLiteral("Road trip.m3u8"))));
    EXPECT_TRUE(p.logText().startsWith(QStringLiteral("Playlist ") + list + QStringLiteral(": 3 songs. Not found: 2")))
        << p.logText().toStdString();
}

// A playlist that is a pipe is never opened (nothing hangs); one too large, a folder by a
// playlist's name or one that is gone is told as not readable.
TEST_F(DroppedPlaylistTest, APlaylistThatCannotBeReadIsToldAndNothingHangs)
{
    const QString pipe = Path(QStringLiteral("pipe.m3u"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString big = Path(QStringLiteral("big.pls"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxPlaylistBytes + 1));
    }
    QDir().mkpath(Path(QStringLiteral("folder.m3u8")));
    const struct {
        QString path;
        BoundedReadResult read;
    } cases[] = {{pipe, BoundedReadResult::NotRegular},
                 {big, BoundedReadResult::TooLarge},
                 {Path(QStringLiteral("folder.m3u8/")).chopped(1), BoundedReadResult::NotRegular},
                 {Path(QStringLiteral("gone.m3u")), BoundedReadResult::Missing}};
    for (const auto& c : cases) {
        const DroppedPlaylist p = ReadDroppedPlaylist(c.path, audio);
        EXPECT_EQ(p.read, c.read) << c.path.toStdString();
        EXPECT_TRUE(p.songs.isEmpty());
        EXPECT_EQ(p.notice(), QStringLiteral("The playlist %1 could not be read.").arg(Isolated(QFileInfo(c.path).fileName())));
    }
}

// A playlist inside a dropped folder is read once the folder's walk has ended: the songs
// the folder held keep their place and are taken once; those it names from elsewhere come
// after. A dropped playlist's songs are taken in its order, once, beside the drop's own.
TEST_F(DroppedPlaylistTest, PlaylistsInFoldersAndDroppedOnesBringTheirSongsOnce)
{
    const QString a = Make(QStringLiteral("Album/1 a.mp3"));
    const QString b = Make(QStringLiteral("Album/2 b.mp3"));
    const QString elsewhere = Make(QStringLiteral("Elsewhere/x.mp3"));
    const QString inner = Make(QStringLiteral("Album/list.m3u"), "2 b.mp3\n../Elsewhere/x.mp3\n1 a.mp3\n");
    const QString dropped = Make(QStringLiteral("Mix.pls"), "[playlist]\nFile1=Elsewhere/x.mp3\nFile2=Album/1 a.mp3\n");

    FolderIntake intake = ExpandDroppedFolders({Path(QStringLiteral("Album")), dropped}, audio);
    EXPECT_EQ(intake.files, QStringList({a, b, elsewhere})) << Shown(intake.files);
    ASSERT_EQ(intake.playlists.size(), 2);
    EXPECT_EQ(intake.playlists[0].path, inner);
    EXPECT_EQ(intake.playlists[0].songs, QStringList({b, elsewhere, a}));
    EXPECT_EQ(intake.playlists[1].path, dropped);
    EXPECT_EQ(intake.playlists[1].songs, QStringList({elsewhere, a}));
    EXPECT_FALSE(intake.skipped.contains(inner));

    // Only a playlist dropped: its songs in its order.
    intake = ExpandDroppedFolders({inner}, audio);
    EXPECT_EQ(intake.files, QStringList({b, elsewhere, a}));
    EXPECT_TRUE(intake.emptyFolders.isEmpty());
}

TEST(PlayerPlaylistText, NamesEachSongAsOnThePlayerWithItsLengthArtistAndTitle)
{
    const QList<PlaylistSong> songs = {
        {QStringLiteral("01 Intro (2).ogg"), 83.6, QStringLiteral("Die Band"), QStringLiteral("Intro")},
        {QStringLiteral("Café.ogg"), 0, QString(), QString()},
        {QStringLiteral("#1 Hit.ogg"), 200, QString(), QStringLiteral("Hit\r\nline two")},
        {QStringLiteral("bad\nname.ogg"), 10, QString(), QString()},
    };
    EXPECT_EQ(PlayerPlaylistText(QStringLiteral("/home/u/Road trip.m3u"), songs),
              QByteArray("#EXTM3U\n#PLAYLIST:Road trip\n#TUNEWELL-SOURCE:file:///home/u/Road%20trip.m3u\n"
                         "#EXTINF:84,Die Band - Intro\n01 Intro (2).ogg\n"
                         "#EXTINF:-1,Caf\xC3\xA9\nCaf\xC3\xA9.ogg\n"
                         "#EXTINF:200,Hit  line two\n./#1 Hit.ogg\n"));
}

// Written once; the same text again writes nothing; another text brings its own file up to
// date; a playlist file of the user's, or one made from another playlist of the same name,
// is never replaced: the playlist takes a numbered name. No temporary file stays.
TEST_F(DroppedPlaylistTest, WritesItsOwnFileOnlyAndLeavesOthersAlone)
{
    const QString root = Path(QStringLiteral("player")) + QLatin1Char('/');
    QDir().mkpath(root);
    const QString source = Path(QStringLiteral("music/Road trip.m3u"));
    const QString sameName = Path(QStringLiteral("other/Road trip.pls"));
    const QList<PlaylistSong> songs = {{QStringLiteral("a.ogg"), 1, {}, QStringLiteral("A")}};
    const QByteArray text = PlayerPlaylistText(source, songs);
    using Result = PlaylistWriteOutcome::Result;

    PlaylistWriteOutcome out = WritePlayerPlaylist(root, source, text);
    EXPECT_EQ(out.result, Result::Written);
    EXPECT_EQ(out.path, root + QStringLiteral("Road trip.m3u8"));
    EXPECT_EQ(ReadFile(out.path), text);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(out.path).constData(), &before), 0);

    out = WritePlayerPlaylist(root, source, text);
    EXPECT_EQ(out.result, Result::Unchanged);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(out.path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten although nothing changed";

    const QByteArray longer = PlayerPlaylistText(source, songs + QList<PlaylistSong>{{QStringLiteral("b.ogg"), 2, {}, {}}});
    out = WritePlayerPlaylist(root, source, longer);
    EXPECT_EQ(out.result, Result::Updated);
    EXPECT_EQ(ReadFile(root + QStringLiteral("Road trip.m3u8")), longer);

    // Another playlist of the same name: a numbered name, the first one kept.
    out = WritePlayerPlaylist(root, sameName, PlayerPlaylistText(sameName, songs));
    EXPECT_EQ(out.result, Result::Written);
    EXPECT_EQ(out.path, root + QStringLiteral("Road trip (2).m3u8"));
    EXPECT_EQ(ReadFile(root + QStringLiteral("Road trip.m3u8")), longer);

    // The user's own playlist by that name is left as it is.
    const QByteArray handWritten = "#EXTM3U\na.ogg\n";
    WriteFile(root + QStringLiteral("Mix.m3u8"), handWritten);
    const QString mix = Path(QStringLiteral("music/Mix.m3u8"));
    out = WritePlayerPlaylist(root, mix, PlayerPlaylistText(mix, songs));
    EXPECT_EQ(out.result, Result::Written);
    EXPECT_EQ(out.path, root + QStringLiteral("Mix (2).m3u8"));
    EXPECT_EQ(ReadFile(root + QStringLiteral("Mix.m3u8")), handWritten);
    out = WritePlayerPlaylist(root, mix, PlayerPlaylistText(mix, songs));
    EXPECT_EQ(out.result, Result::Unchanged) << "its own numbered file is found again";

    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Mix (2).m3u8", "Mix.m3u8", "Road trip (2).m3u8", "Road trip.m3u8"}));
}
