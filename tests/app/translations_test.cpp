// Switching the language at run time: Tunewell's and Qt's texts follow at once, in open
// widgets too; the built-in texts follow, a language file's texts stay.
#include "app/Translations.h"

#include "player/LanguageChoice.h"
#include "player/UiText.h"
#include "support/TestFiles.h"
#include "transfer/TimeLeft.h"
#include "transfer/TransferRun.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window that sets its caption through tr() whenever the language changes, as
// Tunewell's widgets do.
class Caption : public QWidget {
public:
    Caption()
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        numbers = new QLabel(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        layout->addWidget(label);
        layout->addWidget(numbers);
        layout->addWidget(buttons);
        // Runs last because it writes through label and numbers, which must exist by then. The
        // button box is not touched: Qt words its standard buttons itself.
        retranslate();
    }
    // Removes the mnemonic ampersand that a button text may carry, so "&Cancel" and "Cancel"
    // compare equal. text() returns a copy, so the button keeps its own.
    QString cancel() const { return buttons->button(QDialogButtonBox::Cancel)->text().remove('&'); }
    QLabel* label;
    QLabel* numbers;  // a quality and a size, as the window writes them
    QDialogButtonBox* buttons;
    // LanguageChange events received so far. The test looks for a rise, not an exact number, since
    // one switch may send more than one event.
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        // The event is passed on after the texts are set, so the base class still does its own
        // handling of every change.
        QWidget::changeEvent(event);
    }

private:
    void retranslate()
    {
        // The 80 is in seconds, which the expected captions show as 1 min 20 s.
        label->setText(RunProgressText(2, 3, 80));
        // QLocale() is the default locale at the moment of the call, so the new default must be in
        // place before the event arrives. In German this line gives "1,0|78.909", in English
        // "1.0|78,909".
        numbers->setText(QLocale().toString(1.0, 'f', 1) + QLatin1Char('|') + QLocale().toString(78909));
    }
};

// Each test gets its own Translations, but a switch reaches process-wide state: the UiText table
// and the default QLocale. TearDown puts both back so that no test depends on the one before it.
class TranslationsTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Destroyed first, so that nothing its destructor does can come after the texts and the
        // locale are put back.
        translations.reset();
        ResetUiTextDefaults();
        QLocale::setDefault(locale);
    }
    // Must stay declared above translations: members are initialised in this order, and the
    // default has to be copied before a Translations object exists that could change it.
    const QLocale locale;  // the default before the test
    std::unique_ptr<Translations> translations =
        std::make_unique<Translations>(QStringList{QStringLiteral(TUNEWELL_QM_FOLDER)});
};

TEST_F(TranslationsTest, AnOpenWindowFollowsEachSwitch)
{
    Caption window;
    window.show();
    // Numbers follow the language shown, whatever the desktop's locale.
    const struct { QLocale::Language language; const char* caption; const char* cancel; const char* numbers; } steps[] = {
        {QLocale::French, "Fichier 2 sur 3, encore environ 1 min 20 s", "Annuler", "1,0|78\u202f909"},
        {QLocale::German, "Datei 2 von 3, noch etwa 1 min 20 s", "Abbrechen", "1,0|78.909"},
        {QLocale::Dutch, "Bestand 2 van 3, nog ongeveer 1 min 20 s", "Annuleren", "1,0|78.909"},
        {QLocale::English, "File 2 of 3, about 1 min 20 s left", "Cancel", "1.0|78,909"},
    };
    int changes = 0;
    for (const auto& step : steps) {
        ASSERT_TRUE(translations->setLanguage(step.language)) << QLocale::languageToString(step.language).toStdString();
        EXPECT_EQ(translations->language(), step.language);
        // Qt posts LanguageChange to the top-level widgets, so the window still has its old texts
        // until the queue has run.
        QCoreApplication::processEvents();
        EXPECT_GT(window.changes, changes) << "no LanguageChange for " << step.caption;
        changes = window.changes;
        EXPECT_EQ(window.label->text().toStdString(), step.caption);
        EXPECT_EQ(window.cancel().toStdString(), step.cancel) << "Qt's own translation";
        EXPECT_EQ(window.numbers->text(), QString::fromUtf8(step.numbers));
    }
}

TEST_F(TranslationsTest, PluralFormsOfTheTimeLeft)
{
    ASSERT_TRUE(translations->setLanguage(QLocale::Spanish));
    // The verb agrees with the count as well: "queda" for one minute, "quedan" for two.
    EXPECT_EQ(TimeLeftText(60).toStdString(), "queda aprox. 1 min");
    EXPECT_EQ(TimeLeftText(120).toStdString(), "quedan aprox. 2 min");
    EXPECT_EQ(TimeLeftText(7200).toStdString(), "quedan aprox. 2 h");
    ASSERT_TRUE(translations->setLanguage(QLocale::Italian));
    EXPECT_EQ(TimeLeftText(3600).toStdString(), "manca circa 1 h");
    // 3725 s is one hour and 125 s; the rest is shown as 3 min, so a begun minute counts as a
    // whole one here. With two parts the verb is plural, although a lone hour takes the singular
    // "manca".
    EXPECT_EQ(TimeLeftText(3725).toStdString(), "mancano circa 1 h 3 min");
}

// A run's summary and its failure box count in each language's plural forms; English
// has no translation and gets its plural from the count too. The log keeps English.
TEST_F(TranslationsTest, CountedTextsOfARun)
{
    // A zero count drops its part, and the first part that remains carries the noun: 0, 2, 0, 1
    // gives "2 files already there, 1 stopped". When all four are zero, a sentence of its own
    // stands in.
    const struct {
        QLocale::Language language;
        qsizetype written, skipped, failed, stopped;
        const char* summary;
    } cases[] = {
        {QLocale::English, 1, 0, 1, 0, "1 file on the player, 1 failed"},
        {QLocale::English, 0, 2, 0, 1, "2 files already there, 1 stopped"},
        {QLocale::French, 1, 0, 1, 0, "1 fichier sur le baladeur, 1 en échec"},
        {QLocale::French, 2, 3, 0, 2, "2 fichiers sur le baladeur, 3 déjà présents, 2 arrêtés"},
        {QLocale::German, 0, 1, 2, 0, "1 Datei schon vorhanden, 2 fehlgeschlagen"},
        {QLocale::Spanish, 0, 0, 0, 0, "No se transfirió nada"},
        {QLocale::Dutch, 0, 0, 3, 0, "3 bestanden mislukt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(translations->setLanguage(c.language));
        EXPECT_EQ(RunSummaryText(c.written, c.skipped, c.failed, c.stopped).toStdString(), c.summary);
    }
    ASSERT_TRUE(translations->setLanguage(QLocale::French));
    EXPECT_EQ(RunSummaryLogText(2, 0, 1, 0).toStdString(), "2 files on the player, 1 failed");
    TransferOutcome outcome;
    outcome.failures = {{QStringLiteral("a.mp3"), QStringLiteral("x")}};
    // Skipped files stay out of the heading's count: with one failure and three of these it still
    // says 1, and they get the last of the failure lines.
    outcome.notMusic = 3;
    EXPECT_EQ(outcome.failureHeading().toStdString(), "1 fichier n'a pas atteint le baladeur :");
    EXPECT_EQ(outcome.failureLines().last().toStdString(),
              "3 fichiers des dossiers n'étaient pas de la musique et ont été ignorés.");
    // The same outcome, filled while French was shown, now has two failures. Its heading is worded
    // when asked for, so it comes out in German and in the plural.
    outcome.failures.append({QStringLiteral("b.mp3"), QStringLiteral("y")});
    ASSERT_TRUE(translations->setLanguage(QLocale::German));
    EXPECT_EQ(outcome.failureHeading().toStdString(), "2 Dateien haben den Player nicht erreicht:");
}

TEST_F(TranslationsTest, BuiltInTextsFollowTheFilesTextsStay)
{
    // Set before the first switch, so the entry no longer holds its built-in text when the
    // languages change.
    UiText[2] = QStringLiteral("Liste venue du fichier");  // as a language file writes it
    ASSERT_TRUE(translations->setLanguage(QLocale::French));
    EXPECT_EQ(UiText[17].toStdString(), "Veuillez brancher le baladeur en USB.");
    EXPECT_EQ(UiText[15].toStdString(), "Ajout de ");
    EXPECT_TRUE(UiText[1].contains("gstreamer1.0-plugins-base")) << UiText[1].toStdString();
    EXPECT_EQ(UiText[2].toStdString(), "Liste venue du fichier");
    // A font name, which reads the same after the switch to French.
    EXPECT_EQ(UiText[5].toStdString(), "MS Sans Serif");
    ASSERT_TRUE(translations->setLanguage(QLocale::German));
    // Entry 17 held French by now, so a built-in text must still be known as one after it has been
    // translated; otherwise it would stick at the first language.
    EXPECT_EQ(UiText[17].toStdString(), "Bitte schließen Sie den Player über USB an.");
    EXPECT_EQ(UiText[2].toStdString(), "Liste venue du fichier");
    ASSERT_TRUE(translations->setLanguage(QLocale::English));
    EXPECT_EQ(UiText[17].toStdString(), "Please attach the player to USB.");
}

TEST_F(TranslationsTest, ALanguageWithoutTranslationLeavesEnglish)
{
    // French comes first so that the failed switch has something to undo: it returns false and
    // falls back to English instead of keeping the last language.
    ASSERT_TRUE(translations->setLanguage(QLocale::French));
    EXPECT_FALSE(translations->setLanguage(QLocale::Japanese));
    EXPECT_EQ(translations->language(), QLocale::English);
    EXPECT_EQ(TimeLeftText(80).toStdString(), "about 1 min 20 s left");
    EXPECT_EQ(UiText[17].toStdString(), "Please attach the player to USB.");

    // A folder that does not exist gives the same result as a missing language: false, with the
    // texts left in English.
    Translations nowhere(QStringList{QStringLiteral("/nonexistent")});
    EXPECT_FALSE(nowhere.setLanguage(QLocale::German));
    EXPECT_EQ(TimeLeftText(80).toStdString(), "about 1 min 20 s left");
}

// A French player, then a German one, then none, with a window open all along.
TEST_F(TranslationsTest, FollowsThePlayersLanguageLine)
{
    Caption window;
    window.show();
    QTemporaryDir french, german, english;
    // The language name is the second line. The literal is split after \xE7 because the "a" that
    // follows is a hex digit and would be read as part of the escape. The files differ in line
    // endings too, and both kinds must be understood.
    WriteFile(french.filePath("convert.dat"), "x\nFran\xE7" "ais\nSonorine\n");
    WriteFile(german.filePath("convert.dat"), "x\r\nDeutsch\r\nSonorine\r\n");
    WriteFile(english.filePath("convert.dat"), "x\nEnglish\nSonorine\n");
    const struct { QString root; QLocale::Language language; const char* caption; } steps[] = {
        {french.path(), QLocale::French, "Fichier 2 sur 3, encore environ 1 min 20 s"},
        {german.path(), QLocale::German, "Datei 2 von 3, noch etwa 1 min 20 s"},
        {english.path(), QLocale::English, "File 2 of 3, about 1 min 20 s left"},
    };
    for (const auto& step : steps) {
        translations->follow(step.root);
        QCoreApplication::processEvents();
        EXPECT_EQ(translations->language(), step.language) << step.caption;
        EXPECT_EQ(window.label->text().toStdString(), step.caption);
    }
    // German is put back first, so that the empty root has a player's language to leave.
    translations->follow(german.path());
    translations->follow(QString());  // the player is gone: the desktop's language
    EXPECT_EQ(translations->language(), l10n::DesktopLanguage());
}

} // namespace
