// The real main window in the attached player's language: its captions, menus, tray menu,
// tooltips, accessible names and the listing follow each player plugged in while it is
// open, and every translated caption still fits its place at the window's fixed size.
#include "app/PlayerWatcher.h"
#include "app/Systray.h"
#include "app/Translations.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "app/MessageBox.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/WindowControls.h"
#include "view/FileList.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<Translations> shippedTranslations()
{
    return std::make_unique<Translations>(QStringList{QStringLiteral(TUNEWELL_QM_FOLDER)});
}

class WindowLanguageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetUiTextDefaults();
    }
    void TearDown() override
    {
        form.reset();
        ResetUiTextDefaults();
    }

    // A folder standing for a player on 'letter' whose language file names 'language';
    // it holds one song of 2 KB.
    void player(char letter, const QByteArray& language)
    {
        const QString folder = dir.filePath(QString(QLatin1Char(letter)));
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/convert.dat"), "x\r\n" + language + "\r\nSonorine\r\n");
        write(folder + QStringLiteral("/song.ogg"), QByteArray(2048, 'o'));
        drives.plug(letter, folder);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    template <class T>
    QString text(const char* name) const
    {
        const T* object = control<T>(*form, name);
        return object ? object->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The window's own texts, each with its English original.
    std::vector<std::pair<QString, const char*>> ownTexts() const
    {
        const QScrollBar* slider = form->qualitySlider();
        return {
            {text<QLabel>("Label6"), "Click to select drive manually:"},
            {text<QLabel>("Label8"), "Small, Fast"},
            {text<QLabel>("Label9"), "Quality:"},
            {text<QLabel>("Label10"), "Best"},
            {text<QCheckBox>("cbShowDebugInfo"), "Show Debugging Info"},
            {text<QAction>("Stop1"), "Stop"},
            {text<QAction>("ConvertKeep"), "Convert (keep originals)"},
            {text<QAction>("Delete1"), "Delete"},
            {text<QAction>("Play1"), "Play"},
            {text<QAction>("Refresh1"), "List again"},
            {text<QAction>("SafelyRemove1"), "Safely remove"},
            {text<QAction>("TraySafelyRemove"), "Safely remove"},
            {text<QAction>("TrayQuit"), "Quit"},
            {slider->toolTip().section(QLatin1Char(' '), 0, 0), "Quality"},
            {control<QLabel>(*form, "DeviceImage")->accessibleName(), "Picture of the player"},
            {form->fileList()->listView()->accessibleName(), "Files on the player"},
        };
    }
    // Every text of the window is in the language shown: none is the English one.
    void expectNoEnglish(const char* language) const
    {
        for (const auto& [shown, english] : ownTexts()) {
            EXPECT_FALSE(shown.isEmpty()) << language << ": " << english;
            EXPECT_NE(shown.toStdString(), english) << language;
        }
    }
    void expectEnglish() const
    {
        for (const auto& [shown, english] : ownTexts())
            EXPECT_EQ(shown.toStdString(), english);
    }
    // Waits (bounded) for the window to show 'caption' as its drive caption.
    bool waitForCaption(const QString& caption) const
    {
        return QTest::qWaitFor([&] { return text<QLabel>("Label6") == caption; }, 10000);
    }

    QTemporaryDir dir;
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form;
};

TEST_F(WindowLanguageTest, FollowsEachPlayerPluggedInWhileItIsOpen)
{
    player('E', "Fran\xE7" "ais");  // a single-byte code page, as older players have it
    QDir().mkpath(dir.filePath(QStringLiteral("D")));
    drives.plug('D', dir.filePath(QStringLiteral("D")));  // a drive that is no player
    form = std::make_unique<TVornicForm>(drives, shippedTranslations());
    form->boxes().setHandler([](const QString&) {});
    form->show();
    QCoreApplication::processEvents();

    // A French player found at start-up: the window, its menus and the listing in French.
    EXPECT_EQ(text<QLabel>("Label6").toStdString(), "Choisir le lecteur :");
    EXPECT_EQ(text<QAction>("ConvertKeep").toStdString(), "Convertir (garder les originaux)");
    EXPECT_EQ(text<QAction>("SafelyRemove1").toStdString(), "Retirer en toute sécurité");
    EXPECT_EQ(form->windowTitle().toStdString(), "Sonorine");  // the file's caption keeps priority
    expectNoEnglish("French");
    ASSERT_EQ(form->fileList()->rowCount(), 1);
    EXPECT_EQ(form->fileList()->subItem(0, 0).toStdString(), "2 Ko");

    // Unplugged: the desktop's language (English under the test runner) at once.
    drives.unplug('E');
    ASSERT_TRUE(waitForCaption(QStringLiteral("Click to select drive manually:")));
    expectEnglish();
    EXPECT_EQ(TunewellApplication::instance()->Title().toStdString(), "Tunewell - Looking for player...");

    // A German player plugged in while the window waits (once it has looked at the drives
    // there are): everything in German.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Watcher().lastDriveMask() != 0; }, 10000));
    player('F', "Deutsch");
    ASSERT_TRUE(waitForCaption(QString::fromUtf8("Laufwerk von Hand wählen:")));
    EXPECT_EQ(text<QAction>("ConvertKeep").toStdString(), "Umwandeln (Originale behalten)");
    EXPECT_EQ(text<QAction>("Stop1").toStdString(), "Stoppen");
    EXPECT_EQ(form->qualitySlider()->toolTip().left(9).toStdString(), "Qualität ");
    EXPECT_EQ(form->windowTitle().toStdString(), "F:\\ - Sonorine");
    expectNoEnglish("German");
    // The tray's Show/Hide is named as it is opened, in the language shown.
    TSystray* tray = form->trayIcon();
    ASSERT_NE(tray, nullptr);
    QMenu* trayMenu = control<QMenu>(*form, "TrayMenu");
    trayMenu->popup(QPoint(10, 10));
    EXPECT_EQ(text<QAction>("TrayShow").toStdString(), form->WindowShown() ? "Ausblenden" : "Anzeigen");
    trayMenu->close();
}

// German is the longest: no translated caption runs into the control beside it or out of
// the window, and the check box shows its whole text.
TEST_F(WindowLanguageTest, EveryCaptionFitsInEachLanguage)
{
    form = std::make_unique<TVornicForm>(drives, shippedTranslations());
    form->boxes().setHandler([](const QString&) {});
    form->show();
    Translations shown({QStringLiteral(TUNEWELL_QM_FOLDER)});
    const QWidget* slider = form->qualitySlider();
    const QLabel* version = control<QLabel>(*form, "Label1");
    const QLabel* quality = control<QLabel>(*form, "Label9");
    const QCheckBox* debug = control<QCheckBox>(*form, "cbShowDebugInfo");
    for (const QLocale::Language language :
         {QLocale::English, QLocale::French, QLocale::German, QLocale::Spanish, QLocale::Italian, QLocale::Dutch}) {
        const std::string name = QLocale::languageToString(language).toStdString();
        ASSERT_TRUE(shown.setLanguage(language)) << name;
        QCoreApplication::processEvents();
        // Each caption and the left edge of what follows it on its row.
        const struct { const char* label; int limit; } rows[] = {
            {"Label6", quality->x()},   // the drive caption, then "Quality:"
            {"Label8", slider->x()},    // "Small, Fast", then the slider
            {"Label9", slider->geometry().right()},  // "Quality:" stays over the slider
            {"Label10", version->x()},  // "Best", then the version
        };
        for (const auto& row : rows) {
            const QLabel* label = control<QLabel>(*form, row.label);
            ASSERT_NE(label, nullptr);
            EXPECT_LT(label->geometry().right(), row.limit) << name << ": " << label->text().toStdString();
            EXPECT_GE(label->width(), label->sizeHint().width()) << name << ": " << label->text().toStdString();
        }
        // The box, the gap and the text (the style's focus margins round it may overhang).
        const QStyle* style = debug->style();
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, debug)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, debug)
            + debug->fontMetrics().horizontalAdvance(debug->text());
        EXPECT_LE(needed, debug->width()) << name << ": " << debug->text().toStdString();
        EXPECT_LE(debug->geometry().right(), form->width()) << name;
    }
}

}  // namespace
