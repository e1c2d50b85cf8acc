// Table tests of what decides where a file lands: the same-song rule, the numbered names
// a different song of a taken name gets, the nominal bit rate a full player is foreseen
// from, and the words a pass ends with.
#include "media/NominalBitrate.h"
#include "media/SongInfo.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"
#include "transfer/TransferRun.h"

#include <gtest/gtest.h>

namespace {

media::SongInfo Song(double seconds, const char* title = nullptr, const char* artist = nullptr, const char* album = nullptr)
{
    media::SongInfo s;
    s.seconds = seconds;
    s.title = title ? QString::fromUtf8(title) : QString();
    s.artist = artist ? QString::fromUtf8(artist) : QString();
    s.album = album ? QString::fromUtf8(album) : QString();
    return s;
}

TEST(SameSong, DurationWithinASecondAndEqualTitleArtistAndAlbum)
{
    const struct {
        media::SongInfo a, b;
        bool same;
        const char* why;
    } cases[] = {
        {Song(180, "Intro", "Band A", "Album A"), Song(180.4, "Intro", "Band A", "Album A"), true, "encoder padding"},
        {Song(180, "Intro", "Band A", "Album A"), Song(181.0, "Intro", "Band A", "Album A"), true, "a second apart"},
        {Song(20, "Intro"), Song(21.5, "Intro"), false, "a short file: a second at most"},
        {Song(176.65, "Intro"), Song(180.04, "Intro"), true, "a VBR MP3 without a frame index reads about 2 % short"},
        {Song(180, "Intro", "Band A", "Album A"), Song(186, "Intro", "Band A", "Album A"), false, "longer by more than 3 %"},
        {Song(2400, "Live"), Song(2470, "Live"), true, "a long file: within 3 %"},
        {Song(2400, "Live"), Song(2500, "Live"), false, "beyond 3 %"},
        {Song(180, "Intro", "Band A"), Song(180, "Intro", "Band B"), false, "another artist"},
        {Song(180, "Intro", "Band A", "Album A"), Song(180, "Intro", "Band A", "Album B"), false, "another album"},
        {Song(180, "Intro"), Song(180, "Outro"), false, "another title"},
        {Song(180, "Intro", "Band A"), Song(180, "Intro", "Band A", "Album A"), false, "album on one side only"},
        {Song(180), Song(180.2), true, "no tags on either side: the length decides"},
        {Song(180, " Intro "), Song(180, "Intro"), true, "blanks around a tag"},
        {Song(180, "intro"), Song(180, "Intro"), false, "case is part of a tag"},
        {Song(0, "Intro"), Song(0, "Intro"), false, "length unknown: never the same"},
        {Song(180, "Mädchen", "Ärzte"), Song(180, "Mädchen", "Ärzte"), true, "not ASCII"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(media::SameSong(c.a, c.b), c.same) << c.why;
        EXPECT_EQ(media::SameSong(c.b, c.a), c.same) << c.why << " (the other way round)";
    }
}

TEST(NumberedName, PutsTheNumberBeforeTheExtensionAndStaysWithin255Bytes)
{
    const struct {
        QString in;
        int n;
        QString out;
    } cases[] = {
        {"01 Intro.ogg", 1, "01 Intro.ogg"},
        {"01 Intro.ogg", 2, "01 Intro (2).ogg"},
        {"01 Intro.ogg", 13, "01 Intro (13).ogg"},
        {"words.lrc", 2, "words (2).lrc"},
        {"c.flac.ogg", 2, "c.flac (2).ogg"},
        {"no extension", 3, "no extension (3)"},
        {".hidden", 2, ".hidden (2)"},
        {QString(251, 'x') + ".ogg", 2, QString(247, 'x') + " (2).ogg"},
        {QString(251, 'x') + ".ogg", 100, QString(245, 'x') + " (100).ogg"},
        // Two bytes a character: only whole characters go.
        {QString(125, QChar(0xE4)) + ".ogg", 2, QString(123, QChar(0xE4)) + " (2).ogg"},
        // Four bytes and two UTF-16 units a character: the pair stays whole.
        {QString::fromUtf8("\xF0\x9D\x84\x9E").repeated(62) + ".ogg", 2,
         QString::fromUtf8("\xF0\x9D\x84\x9E").repeated(61) + " (2).ogg"},
    };
    for (const auto& c : cases) {
        const QString got = NumberedName(c.in, c.n);
        EXPECT_EQ(got, c.out) << c.in.toStdString() << " #" << c.n;
        EXPECT_LE(got.toUtf8().size(), MaxPlayerNameBytes);
        EXPECT_EQ(PlayerSafeName(got), got) << "still fit for FAT";
    }
}

TEST(NominalBitrate, FollowsTheQualityLevelsAndIsLinearBetween)
{
    const struct {
        int position;
        int bits;
    } cases[] = {
        {-10, 45000}, {-5, 54500}, {0, 64000}, {10, 80000}, {15, 88000}, {40, 128000}, {50, 160000},
        {90, 320000}, {95, 410000}, {100, 500000}, {-50, 45000}, {200, 500000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::NominalBitrate(c.position), c.bits) << c.position;
}

TEST(RunSummaryText, CountsWhatArrivedWhatWasThereAndWhatFailed)
{
    const struct {
        qsizetype written, skipped, failed, stopped;
        const char* text;
    } cases[] = {
        {12, 3, 1, 0, "12 files on the player, 3 already there, 1 failed"},
        {1, 0, 0, 0, "1 file on the player"},
        {2, 1, 0, 0, "2 files on the player, 1 already there"},
        {0, 12, 0, 0, "12 files already there"},
        {0, 1, 0, 0, "1 file already there"},
        {0, 0, 2, 0, "2 files failed"},
        {0, 0, 0, 4, "4 files stopped"},
        {3, 0, 0, 4, "3 files on the player, 4 stopped"},
        {0, 0, 0, 0, "Nothing was transferred"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunSummaryText(c.written, c.skipped, c.failed, c.stopped), QString::fromUtf8(c.text));
}

}  // namespace
