// Names written to the player: characters FAT refuses, trailing dots and blanks, and
// names too long for any file system.
#include "transfer/PlayerFileName.h"
#include "transfer/PlayerFileName.h"

#include <gtest/gtest.h>

namespace {

// Checks the names PlayerSafeName makes: first the replacement of refused characters, then the
// shortening of long names, and last both together through TranscodeName, which builds the whole
// target path. Length is measured in two ways, as UTF-8 bytes by Utf8Bytes and as UTF-16 units by
// QString::size, and a name must keep within both limits.
int Utf8Bytes(const QString& s) { return int(s.toUtf8().size()); }

TEST(PlayerSafeName, ReplacesWhatFatRefuses)
{
    // Each refused character becomes one underscore, so the length in characters stays. At the end
    // of a name every dot and blank in the run is replaced: ". ." after "words.lrc" gives three
    // underscores.
    const struct { const char* in; const char* out; } cases[] = {
        {"plain name.ogg", "plain name.ogg"},
        {"Mädchen ♫ 𝄞.ogg", "Mädchen ♫ 𝄞.ogg"},  // not ASCII, but FAT takes it
        {"a\"b*c:d<e>f?g\\h|i.ogg", "a_b_c_d_e_f_g_h_i.ogg"},
        {"tab\there\x01\x1f\x7f.ogg", "tab_here___.ogg"},
        {"AC/DC.ogg", "AC_DC.ogg"},
        {"ends with dot.", "ends with dot_"},
        {"ends with blanks  ", "ends with blanks__"},
        {"words.lrc. .", "words.lrc___"},
        {"..", "__"},
        {"song .ogg", "song .ogg"},  // a blank before the extension is allowed
        {".hidden.ogg", ".hidden.ogg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerSafeName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PlayerSafeName, ShortensTheStemOnACharacterBoundaryKeepingTheExtension)
{
    // Every stem here must be too long to fit, because the loop reads the first character that was
    // dropped.
    const struct { const char* what; QString stem; QString extension; } cases[] = {
        {"ASCII", QString(300, QLatin1Char('a')), QStringLiteral(".ogg")},
        {"255-byte name becoming longer", QString(250, QLatin1Char('b')) + QStringLiteral(".flac"), QStringLiteral(".ogg")},
        {"two-byte characters", QString(200, QChar(0xE4)), QStringLiteral(".ogg")},
        {"three-byte characters", QString(120, QChar(0x266B)), QStringLiteral(".ogg")},
        {"surrogate pairs", QString::fromUtf8("𝄞").repeated(100), QStringLiteral(".ogg")},
        {"mixed widths", QString::fromUtf8("aä♫𝄞").repeated(40), QStringLiteral(".lrc")},
        {"no extension", QString(300, QLatin1Char('n')), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = c.stem + c.extension;
        const QString out = PlayerSafeName(in);
        EXPECT_LE(Utf8Bytes(out), MaxPlayerNameBytes);
        EXPECT_LE(out.size(), MaxPlayerNameUnits);
        EXPECT_TRUE(out.endsWith(c.extension));
        const QString keptStem = out.left(out.size() - c.extension.size());
        EXPECT_TRUE(c.stem.startsWith(keptStem)) << "only the end of the stem is dropped";
        EXPECT_FALSE(keptStem.isEmpty());
        EXPECT_FALSE(keptStem.back().isHighSurrogate()) << "a surrogate pair is never split";
        // Half a surrogate pair has no UTF-8 form and would not survive the way there and back.
        EXPECT_EQ(QString::fromUtf8(out.toUtf8()), out) << "valid UTF-8 throughout";
        // As long as fits: one more character of the stem would not.
        const QString longer = c.stem.left(keptStem.size() + (c.stem.at(keptStem.size()).isHighSurrogate() ? 2 : 1)) + c.extension;
        // With the four-byte clef, 62 of them and ".ogg" make 252 bytes; one more would make 256.
        // The pair counts as one step of two units.
        EXPECT_TRUE(Utf8Bytes(longer) > MaxPlayerNameBytes || longer.size() > MaxPlayerNameUnits);
    }
    const QString fits = QString(251, QLatin1Char('f')) + QStringLiteral(".ogg");
    EXPECT_EQ(PlayerSafeName(fits), fits) << "a name of exactly 255 bytes stays";
}

TEST(PlayerSafeName, TranscodeNameIsSafeAndTheCutStillApplies)
{
    // Here ".mp3" gives way to ".ogg", while "a.b." below keeps its whole name and has ".ogg"
    // added. Its last dot stays because it no longer ends the name.
    EXPECT_EQ(TranscodeName(QStringLiteral("/p/"), QStringLiteral("/m/What? Live: \"1999\".mp3")),
              QStringLiteral("/p/What_ Live_ _1999_.ogg"));
    EXPECT_EQ(TranscodeName(QStringLiteral("/p/"), QStringLiteral("/m/a.b.")), QStringLiteral("/p/a.b..ogg"));
    // The longest name Linux allows, 255 bytes, would become 259 with ".ogg".
    const QString longSource = QStringLiteral("/m/") + QString(250, QLatin1Char('x')) + QStringLiteral(".flac");
    const QString out = TranscodeName(QStringLiteral("/p/"), longSource);
    // The cut takes "flac" but not the dot before it: 250 letters, the dot and ".ogg" make exactly
    // 255 bytes.
    EXPECT_EQ(out, QStringLiteral("/p/") + QString(250, QLatin1Char('x')) + QStringLiteral("..ogg"));
}

}  // namespace
