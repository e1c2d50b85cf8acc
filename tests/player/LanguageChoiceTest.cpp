// Which language Tunewell's texts take: the player's language line, the desktop's
// languages, English.
#include "player/LanguageChoice.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using l10n::ChooseLanguage;
using l10n::DesktopLanguage;
using l10n::LanguageFromName;
using Lang = std::optional<QLocale::Language>;

TEST(LanguageChoice, NamesInEveryFormAFileMayHoldThem)
{
    // Some literals are split, as in "\xA7" "ais", because a hex escape takes in every hex digit
    // that follows and would swallow the a. The whole line has to match a name: neither "Fran" nor
    // a name with more words after it counts.
    const struct { const char* bytes; Lang language; } cases[] = {
        {"Fran\xC3\xA7" "ais", QLocale::French},          // UTF-8
        {"Fran\xE7" "ais", QLocale::French},              // Latin-1 / Windows-1252
        {"Franc\xCC\xA7" "ais", QLocale::French},         // decomposed: c + combining cedilla
        {"FRAN\xC3\x87" "AIS", QLocale::French},
        {"francais", QLocale::French},
        {"French", QLocale::French},
        {"\xEF\xBB\xBF" "Deutsch", QLocale::German},      // a byte-order mark on the line
        {" \tDeutsch  ", QLocale::German},
        {"GERMAN", QLocale::German},
        {"Espa\xC3\xB1ol", QLocale::Spanish},
        {"Espa\xF1ol", QLocale::Spanish},
        {"espanol", QLocale::Spanish},
        {"Spanish", QLocale::Spanish},
        {"Castellano", QLocale::Spanish},
        {"Italiano", QLocale::Italian},
        {"italian", QLocale::Italian},
        {"Nederlands", QLocale::Dutch},
        {"Dutch", QLocale::Dutch},
        {"English", QLocale::English},
        {"", std::nullopt},
        {"Klingon", std::nullopt},
        {"Fran", std::nullopt},
        {"Fran\xC3\xA7" "ais de France", std::nullopt},
        {"Deutsch\xFF", std::nullopt},                    // a stray byte is no accent
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromName(c.bytes), c.language) << c.bytes;
}

TEST(LanguageChoice, DesktopLanguagesInOrderElseEnglish)
{
    // Only the language part of an entry counts, so de-AT gives German and es-419 Spanish. Entries
    // without texts are passed over, and English is the answer when none is left.
    const struct { QStringList uiLanguages; QLocale::Language language; } cases[] = {
        {{"fr-FR"}, QLocale::French},
        {{"de-AT", "fr-FR"}, QLocale::German},
        {{"ja-JP", "nl-BE"}, QLocale::Dutch},     // the first one Tunewell has texts in
        {{"es-419"}, QLocale::Spanish},
        {{"it"}, QLocale::Italian},
        {{"en-GB", "fr-FR"}, QLocale::English},   // English wanted first
        {{"ja-JP"}, QLocale::English},
        {{"C"}, QLocale::English},
        {{}, QLocale::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopLanguage(c.uiLanguages), c.language) << c.uiLanguages.join(',').toStdString();
}

TEST(LanguageChoice, ThePlayerDecidesOverTheDesktop)
{
    EXPECT_EQ(ChooseLanguage(QLocale::French, {"de-DE"}), QLocale::French);
    // English named by the player is a choice like the others and keeps the desktop out. Only
    // nullopt, no known language on the player, hands the decision on.
    EXPECT_EQ(ChooseLanguage(QLocale::English, {"de-DE"}), QLocale::English);
    EXPECT_EQ(ChooseLanguage(std::nullopt, {"de-DE"}), QLocale::German);
    EXPECT_EQ(ChooseLanguage(std::nullopt, {"ja-JP"}), QLocale::English);
}

// The language line read from a player's folder, root file first, as the texts are.
TEST(LanguageChoice, ReadsTheLanguageLineOfThePlayersFile)
{
    // The language is on the second line of the file; the x stands in for the first. A null array
    // means that no file is written, which is different from a file without content. Once a root
    // file exists the programs file is not consulted, even if the root file is too short or names
    // an unknown language: "Klingon" at the root gives nullopt although programs says Deutsch.
    const struct {
        const char* name;
        QByteArray root;      // "convert.dat" at the root; null: none
        QByteArray programs;  // "programs/convert.dat"; null: none
        Lang language;
    } cases[] = {
        {"root file", "x\r\nDeutsch\r\nTitel\r\n", {}, QLocale::German},
        {"programs file", {}, "\xEF\xBB\xBFx\nItaliano\n", QLocale::Italian},
        {"the root file wins", "x\nNederlands\n", "x\nFran\xE7" "ais\n", QLocale::Dutch},
        {"a root file naming no known language is still read first", "x\nKlingon\n", "x\nDeutsch\n",
         std::nullopt},
        {"a file of one line", "x\n", "x\nDeutsch\n", std::nullopt},
        {"an empty file", "", {}, std::nullopt},
        {"no file", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no file of the case before can answer.
        QTemporaryDir player;
        ASSERT_TRUE(player.isValid());
        if (!c.root.isNull())
            WriteFile(player.filePath("convert.dat"), c.root);
        if (!c.programs.isNull()) {
            // The folder has to be made first, and only when the case has a file for it, so the
            // other cases also cover a player with no programs folder.
            ASSERT_TRUE(QDir(player.path()).mkdir("programs"));
            WriteFile(player.filePath("programs/convert.dat"), c.programs);
        }
        EXPECT_EQ(l10n::PlayerLanguage(player.path()), c.language) << c.name;
    }

    // A folder named "convert.dat" is no file: the programs folder's file is read.
    QTemporaryDir player;
    ASSERT_TRUE(QDir(player.path()).mkpath("convert.dat"));
    ASSERT_TRUE(QDir(player.path()).mkdir("programs"));
    WriteFile(player.filePath("programs/convert.dat"), "x\nEspa\xC3\xB1ol\n");
    // A test for mere existence would stop at the folder at the root and find no language.
    EXPECT_EQ(l10n::PlayerLanguage(player.path()), QLocale::Spanish);
}
