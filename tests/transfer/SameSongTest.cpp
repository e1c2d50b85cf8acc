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

// Builds one side of a comparison. A null pointer leaves the tag or record a null QString, which
// is how the cases express "not there". By default the length is an estimate, because exact is
// false unless a case asks for more.
media::SongInfo Song(double seconds, const char* title = nullptr, const char* artist = nullptr, const char* album = nullptr,
                     bool exact = false, const char* record = nullptr)
{
    media::SongInfo s;
    s.seconds = seconds;
    s.exactLength = exact;
    s.title = title ? QString::fromUtf8(title) : QString();
    s.artist = artist ? QString::fromUtf8(artist) : QString();
    s.album = album ? QString::fromUtf8(album) : QString();
    s.record = record ? QString::fromUtf8(record) : QString();
    return s;
}

// The same with a measured length and no source record, so a pair built from it can match by its
// tags but never as Known.
media::SongInfo Measured(double seconds, const char* title, const char* artist, const char* album = nullptr)
{
    return Song(seconds, title, artist, album, true);
}

// Known needs the same record, agreeing lengths and agreeing tags, where having no tags on either
// side also agrees. Tagged needs a title and an artist, an equal album or none on both sides, and
// agreeing lengths. Anything short of that is Different, so a doubtful pair is treated as two
// songs.
TEST(SameSong, KnownByItsSourceElseByTitleArtistAlbumAndALengthThatAgrees)
{
    using M = media::SongMatch;
    // The tolerance depends on how the lengths were found. Two measured ones may differ by 0.1 s
    // but not by 0.2 s. With an estimate on one side the room grows with the length: 176.65
    // against 180.04 s (3.39 s, about 1.9 %) passes, 180 against 186 s (over 3 %) does not, and
    // neither does 1.5 s on a file of 20 s.
    const struct {
        media::SongInfo a, b;
        M match;
        const char* why;
    } cases[] = {
        {Song(180, nullptr, nullptr, nullptr, false, "9:x"), Song(180.5, nullptr, nullptr, nullptr, true, "9:x"), M::Known,
         "the same source record, untagged: an estimated length within its tolerance"},
        {Song(8.0, nullptr, nullptr, nullptr, true, "9:x"), Song(8.1, nullptr, nullptr, nullptr, true, "9:x"), M::Known,
         "the same source record, measured lengths within 0.15 s"},
        {Song(8.0, nullptr, nullptr, nullptr, true, "9:x"), Song(1.0, nullptr, nullptr, nullptr, true, "9:x"), M::Different,
         "a 1-second cut keeps the record: another song"},
        {Song(8.0, nullptr, nullptr, nullptr, true, "9:x"), Song(8.2, nullptr, nullptr, nullptr, true, "9:x"), M::Different,
         "the same record, measured lengths 0.2 s apart"},
        {Song(180, "Intro", "Band", "Album", true, "9:x"), Song(180, "Intro (edit)", "Band", "Album", true, "9:x"), M::Different,
         "the same record, the title edited"},
        {Song(180, "Intro", "Band", "Album", true, "9:x"), Song(180, "Intro", "Band", nullptr, true, "9:x"), M::Different,
         "the same record, the album taken out"},
        {Song(180, "Intro", "Band", nullptr, true, "9:x"), Song(180.05, " Intro", "Band ", nullptr, true, "9:x"), M::Known,
         "the same record and tags, blanks aside"},
        {Song(0, nullptr, nullptr, nullptr, false, "9:x"), Song(0, nullptr, nullptr, nullptr, true, "9:x"), M::Different,
         "the same record, lengths unknown: not shown to be the same recording"},
        {Song(180, "Intro", "Band A", "Album A", false, "9:x"), Song(180, "Intro", "Band A", "Album A", true, "9:y"), M::Tagged,
         "other sources (MP3 and FLAC of one recording): the tags decide"},
        {Song(180), Song(180.0), M::Different, "no tags: never the same by the length alone"},
        {Song(180, "Track 01"), Song(180, "Track 01"), M::Different, "a title without an artist"},
        {Song(180, nullptr, "Band"), Song(180, nullptr, "Band"), M::Different, "an artist without a title"},
        {Measured(180, "Intro", "Band A", "Album A"), Measured(180.1, "Intro", "Band A", "Album A"), M::Tagged,
         "measured lengths: an encoder's padding"},
        {Measured(200, "Take", "Band", "Album"), Measured(205, "Take", "Band", "Album"), M::Different,
         "a studio and a live take: measured lengths 2.5 % apart"},
        {Measured(12, "Take", "Band"), Measured(12.3, "Take", "Band"), M::Different, "measured: 0.3 s apart"},
        {Song(176.65, "Intro", "Band"), Measured(180.04, "Intro", "Band"), M::Tagged,
         "an estimate (a VBR MP3 without a frame index reads about 2 % short) is compared loosely"},
        {Song(20, "Intro", "Band"), Measured(21.5, "Intro", "Band"), M::Different, "an estimate of a short file: a second at most"},
        {Song(180, "Intro", "Band A", "Album A"), Measured(186, "Intro", "Band A", "Album A"), M::Different, "more than 3 %"},
        {Song(180, "Intro", "Band A"), Measured(180, "Intro", "Band B"), M::Different, "another artist"},
        {Song(180, "Intro", "Band A", "Album A"), Measured(180, "Intro", "Band A", "Album B"), M::Different, "another album"},
        {Song(180, "Intro", "Band A"), Measured(180, "Intro", "Band A", "Album A"), M::Different, "album on one side only"},
        {Song(180, " Intro ", "Band"), Measured(180, "Intro", "Band "), M::Tagged, "blanks around a tag"},
        {Song(180, "intro", "Band"), Measured(180, "Intro", "Band"), M::Different, "case is part of a tag"},
        {Song(0, "Intro", "Band"), Song(0, "Intro", "Band"), M::Different, "length unknown: never the same by tags"},
        {Song(180, "Mädchen", "Ärzte"), Measured(180, "Mädchen", "Ärzte"), M::Tagged, "not ASCII"},
    };
    for (const auto& c : cases) {
        // The enum is compared as int so that a failure prints a readable number beside the
        // reason.
        EXPECT_EQ(int(media::CompareSongs(c.a, c.b)), int(c.match)) << c.why;
        // The rows pair an estimate with a measured length, or an album with none, in one order;
        // the swapped call shows that the answer does not depend on which side is which.
        EXPECT_EQ(int(media::CompareSongs(c.b, c.a)), int(c.match)) << c.why << " (the other way round)";
    }
}

TEST(NumberedName, PutsTheNumberBeforeTheExtensionAndStaysWithin255Bytes)
{
    // The limit counts UTF-8 bytes, extension and number included. 251 x and ".ogg" are 255 bytes
    // already, so " (2)" pushes out four x (247 + 4 + 4 = 255) and " (100)" six (245 + 6 + 4).
    // With two-byte characters 247 bytes remain for the stem, which holds 123 whole ones, 246
    // bytes. Number 1 leaves the name as it is, and a leading dot does not start an extension.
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
        // Measured after conversion to UTF-8, since QString::size() counts UTF-16 units and would
        // let a name of umlauts pass at twice the limit.
        EXPECT_LE(got.toUtf8().size(), MaxPlayerNameBytes);
        // Numbering must not bring in anything the name filter would change again, or the name
        // looked up and the name written would differ.
        EXPECT_EQ(PlayerSafeName(got), got) << "still fit for FAT";
    }
}

TEST(NominalBitrate, FollowsTheQualityLevelsAndIsLinearBetween)
{
    // Values between two levels lie on the straight line joining them: -5 is halfway from 45000 to
    // 64000, so 54500, and 95 is halfway from 320000 to 500000, so 410000. Positions beyond either
    // end are held at that end, as -50 and 200 show.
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
    // Counts of zero are left out, and the first count that remains carries the noun: "12 files
    // already there" alone, but "3 already there" after the written files. The noun is singular
    // for 1, and four zeros give a sentence of their own.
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
