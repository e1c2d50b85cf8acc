// Finding, attaching and losing the player, driven through the real handlers of a real
// main window over a scripted drive table.
#include "core/DebugLog.h"
#include "app/DriveLink.h"
#include "app/MessageBox.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "support/WindowControls.h"
#include "view/StatusPanel.h"
#include "player/LanguageFile.h"
#include "app/PlayerWatcher.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "platform/SystemDriveTable.h"
#include "view/FileList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString WaitingTitle = QStringLiteral("Tunewell - Looking for player...");
const QString WaitingHint = QStringLiteral("Tunewell - Looking for player");

class DetectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app = TunewellApplication::instance();
        app->Restore();
        app->SetTitle(QStringLiteral("Tunewell"));
        ResetUiTextDefaults();
    }
    void TearDown() override
    {
        app->Restore();
        form.reset();
    }

    // A folder standing for a drive; plugged in at once unless told otherwise.
    QString drive(char letter, bool plugged = true)
    {
        const QString folder = dir.filePath(QString(QLatin1Char(letter)) + QStringLiteral(" drive ä"));
        QDir().mkpath(folder);
        if (plugged)
            drives.plug(letter, folder, {}, QStringLiteral("VOL") + QLatin1Char(letter));
        return folder;
    }
    static void write(const QString& path, const QByteArray& bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void start() { start(drives); }
    void start(DriveTable& table)
    {
        form = std::make_unique<TVornicForm>(table);
        // Showing the window may run the encoder check.
        form->boxes().setHandler([](const QString&) {});
    }
    bool waiting() const { return form->Watcher().waiting(); }
    PlayerWatcher& watcher() const { return form->Watcher(); }
    // A real click on the drive link: press and release over it.
    void click(TDriveLink* link) const
    {
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    TDriveLink* link(char letter) const
    {
        for (TDriveLink* l : form->DriveLinks())
            if (l->letter() == letter)
                return l;
        return nullptr;
    }
    int logCount(const QString& line) const { return form->log().lines().count(line); }

    QTemporaryDir dir;
    FakeDriveTable drives;
    TunewellApplication* app = nullptr;
    std::unique_ptr<TVornicForm> form;
};

TEST_F(DetectionTest, StartupScanTakesHighestMarkedLetterFromDToK)
{
    struct Marker {
        char letter;
        QString path;  // under the letter's folder; a trailing "/" makes a folder
        QByteArray content = "x";
    };
    const struct {
        const char* name;
        QList<Marker> markers;
        char expected;
    } cases[] = {
        {"root E, programs G", {{'E', "convert.dat"}, {'G', "programs/convert.dat"}}, 'G'},
        {"programs only", {{'F', "programs/convert.dat"}}, 'F'},
        {"both places, one letter", {{'D', "convert.dat"}, {'D', "programs/convert.dat"}}, 'D'},
        {"C and L not scanned", {{'C', "convert.dat"}, {'L', "convert.dat"}}, 'Z'},
        {"K is the last", {{'E', "convert.dat"}, {'K', "programs/convert.dat"}}, 'K'},
        {"zero-length marker", {{'H', "convert.dat", ""}}, 'H'},
        {"marker is a folder", {{'E', "convert.dat/"}, {'F', "programs/convert.dat/"}}, 'Z'},
        {"no marker", {}, 'Z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        FakeDriveTable table;
        for (char l = 'C'; l <= 'L'; ++l) {
            const QString folder = caseDir.filePath(QString(QLatin1Char(l)));
            QDir().mkpath(folder);
            table.plug(l, folder);
        }
        for (const Marker& m : c.markers) {
            const QString path = caseDir.filePath(QString(QLatin1Char(m.letter))) + QLatin1Char('/') + m.path;
            if (m.path.endsWith(QLatin1Char('/')))
                QDir().mkpath(path);
            else
                write(path, m.content);
        }
        TVornicForm f(table);
        EXPECT_EQ(f.session().letter(), c.expected);
        EXPECT_EQ(f.Watcher().drivePoll()->isActive(), c.expected == 'Z');
        EXPECT_EQ(f.Watcher().lastDriveMask(), 0u);
        EXPECT_EQ(f.bringToFrontCount(), 0);
        EXPECT_EQ(app->Title(), QStringLiteral("Tunewell"));
        EXPECT_EQ(table.maskReads, 1);
        if (c.expected == 'Z') {
            EXPECT_EQ(f.statusLines().first(), UiText[17]);
            EXPECT_EQ(f.statusLines().second(), UiText[18]);
            EXPECT_FALSE(f.fileList()->isVisibleTo(&f));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunewell - Drag and Drop Music to your Device!"));
        }
    }
}

TEST_F(DetectionTest, StartupLoadsThePlayersPictureOnlyWhenItIsAnImage)
{
    const QSize builtIn = control<QLabel>(TVornicForm(drives), "DeviceImage")->pixmap().size();
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);

    const QString e = drive('E');
    write(e + "/convert.dat");
    ASSERT_TRUE(red.save(e + "/dev_img.bmp", "BMP"));
    QDir().mkpath(e + "/programs");
    ASSERT_TRUE(blue.save(e + "/programs/dev_img.bmp", "BMP"));
    start();
    EXPECT_EQ(control<QLabel>(*form, "DeviceImage")->pixmap().size(), QSize(20, 10));  // "programs" first
    form.reset();

    QFile::remove(e + "/programs/dev_img.bmp");
    start();
    EXPECT_EQ(control<QLabel>(*form, "DeviceImage")->pixmap().size(), QSize(40, 30));
    form.reset();

    write(e + "/dev_img.bmp", "not a picture");
    start();
    EXPECT_EQ(control<QLabel>(*form, "DeviceImage")->pixmap().size(), builtIn);
    EXPECT_EQ(form->session().letter(), 'E');
}

TEST_F(DetectionTest, PollTakesTheLowestNewDriveAfterTheFirstPoll)
{
    drive('D');
    start();
    ASSERT_TRUE(waiting());
    drive('F');  // there before the first poll: only recorded

    const int reads = drives.maskReads;
    watcher().stateMachineTimerTimer();
    EXPECT_EQ(drives.maskReads, reads + 1);
    EXPECT_EQ(form->session().letter(), 'Z');
    EXPECT_TRUE(waiting());
    EXPECT_EQ(form->statusLines().first(), UiText[17]);

    drive('H');
    drive('G');  // two in one interval: the lower wins
    watcher().stateMachineTimerTimer();
    EXPECT_EQ(form->session().letter(), 'G');
    EXPECT_FALSE(waiting());
    EXPECT_EQ(logCount(QStringLiteral("New disk detected: G")), 1);
    EXPECT_EQ(logCount(QStringLiteral("New disk detected: H")), 0);
    const QString caption = QStringLiteral("G:\\ - ") + UiText[0];
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(app->Title(), caption);
    EXPECT_EQ(form->bringToFrontCount(), 2);
    EXPECT_EQ(watcher().lastDriveMask(), drives.logicalDrives());
}

TEST_F(DetectionTest, DetectNewDriveIgnoresAToCAndReportsZAsNoPlayer)
{
    start();
    const struct {
        QList<char> plug;
        char expected;
        const char* logLine;
    } steps[] = {
        {{'C'}, 'Z', nullptr},  // first poll: records only
        {{'A', 'B'}, 'Z', nullptr},
        {{'Z'}, 'Z', "New disk detected: Z"},
        {{'Y'}, 'Y', "New disk detected: Y"},
        {{}, 'Z', nullptr},
    };
    for (const auto& s : steps) {
        const int lines = form->log().lines().size();
        for (char l : s.plug)
            drive(l);
        EXPECT_EQ(watcher().DetectNewDrive(), s.expected);
        const QStringList log = form->log().lines().mid(lines);
        EXPECT_EQ(log, s.logLine ? QStringList{QString::fromLatin1(s.logLine)} : QStringList{});
    }

    // A poll tick that meets Z: goes on waiting.
    drive('X', false);
    drive('Z');
    drives.unplug('Z');
    watcher().stateMachineTimerTimer();
    drive('Z');
    watcher().stateMachineTimerTimer();
    EXPECT_EQ(form->session().letter(), 'Z');
    EXPECT_TRUE(waiting());
}

TEST_F(DetectionTest, LossSendsTheProgramBackToWaitingMinimised)
{
    const QString e = drive('E');
    write(e + "/convert.dat");
    start();
    ASSERT_EQ(form->session().letter(), 'E');
    form->fileList()->show();
    const QString caption = form->windowTitle();

    watcher().checkPresence();  // still there
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(app->IsMinimized());

    drives.unplug('E');
    watcher().checkPresence();
    EXPECT_EQ(logCount(QStringLiteral("Current disk is no longer present.")), 1);
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(form->fileList()->isVisibleTo(form.get()));
    EXPECT_EQ(app->Title(), WaitingTitle);
    EXPECT_EQ(form->trayIcon()->Hint(), WaitingHint);
    EXPECT_TRUE(app->IsMinimized());
    EXPECT_TRUE(form->trayIcon()->IconShown());
    EXPECT_EQ(form->bringToFrontCount(), 0);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(form->session().letter(), 'E');  // until the next poll tick

    watcher().checkPresence();  // waiting: no second loss
    EXPECT_EQ(logCount(QStringLiteral("Current disk is no longer present.")), 1);

    // Found at start, so no poll has run: the first tick only records.
    drive('F');
    watcher().stateMachineTimerTimer();
    EXPECT_EQ(form->session().letter(), 'Z');
    EXPECT_EQ(form->statusLines().second(), UiText[18]);

    // A later attachment restores the window; the hint stays.
    drive('E');
    watcher().stateMachineTimerTimer();
    EXPECT_EQ(form->session().letter(), 'E');
    EXPECT_FALSE(app->IsMinimized());
    EXPECT_FALSE(form->trayIcon()->IconShown());
    EXPECT_EQ(form->trayIcon()->Hint(), WaitingHint);
    EXPECT_EQ(app->Title(), QStringLiteral("E:\\ - ") + UiText[0]);
}

TEST_F(DetectionTest, LinkForAnAbsentLetterIsLostWithinOneTick)
{
    // A music file in the current folder must not show up for a letter without a folder.
    const QString cwd = QDir::currentPath();
    const QString here = drive('D', false);
    write(here + "/song.mp3");
    QDir::setCurrent(here);
    start();
    ASSERT_TRUE(waiting());

    click(link('J'));
    EXPECT_EQ(form->session().letter(), 'J');
    EXPECT_FALSE(waiting());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("J:\\ - ") + UiText[0]);
    EXPECT_EQ(app->Title(), form->windowTitle());
    EXPECT_TRUE(form->deviceFileNames().isEmpty());

    watcher().checkPresence();
    QDir::setCurrent(cwd);
    EXPECT_EQ(logCount(QStringLiteral("Current disk is no longer present.")), 1);
    EXPECT_TRUE(app->IsMinimized());
    EXPECT_FALSE(form->fileList()->isVisibleTo(form.get()));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("J:\\ - ") + UiText[0]);
}

TEST_F(DetectionTest, LinkAttachesAnyPresentDriveInEitherState)
{
    drive('C');
    drive('K');
    start();
    click(link('C'));
    EXPECT_EQ(form->session().letter(), 'C');
    EXPECT_FALSE(waiting());
    form->Timer1Timer();  // the two ticks of being raised pass
    form->Timer1Timer();
    ASSERT_EQ(form->bringToFrontCount(), 0);
    click(link('C'));  // the same drive again
    EXPECT_EQ(form->bringToFrontCount(), 2);
    click(link('K'));
    EXPECT_EQ(form->session().letter(), 'K');
    watcher().checkPresence();
    EXPECT_FALSE(waiting());
    watcher().pick(0);  // not a letter: nothing
    EXPECT_EQ(form->session().letter(), 'K');
}

TEST_F(DetectionTest, BringToFrontCountsDownOverTwoTicks)
{
    drive('E');
    start();
    click(link('E'));
    for (int expected : {1, 0, 0}) {
        form->Timer1Timer();
        EXPECT_EQ(form->bringToFrontCount(), expected);
    }
    EXPECT_EQ(form->session().letter(), 'E');
}

TEST_F(DetectionTest, TimersAreWiredToTheHandlers)
{
    start();
    EXPECT_EQ(watcher().drivePoll()->interval(), 1000);
    EXPECT_EQ(control<QTimer>(*form, "Timer1")->interval(), 900);
    ASSERT_TRUE(waiting());
    drive('F');
    // First poll records F, it stays; then E comes and is taken by the running timer.
    QTimer::singleShot(1500, [&] { drive('E'); });
    QElapsedTimer clock;
    clock.start();
    while (form->session().letter() != 'E' && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_EQ(form->session().letter(), 'E');
}

TEST_F(DetectionTest, DriveToolTipNamesTheVolume)
{
    const QString e = drive('E');
    start();
    EXPECT_EQ(DriveToolTip(drives, 'E'), QStringLiteral("E: VOLE, ") + e);
    EXPECT_TRUE(DriveToolTip(drives, 'G').isEmpty());
}

// The language pair: the root file, and the "programs" file only when the root one fails.
TEST_F(DetectionTest, LanguageComesFromRootThenPrograms)
{
    auto language = [](const QString& first) {
        QByteArray bytes = "header\nTest\n" + first.toUtf8() + "\n";
        for (int i = 1; i < 20; ++i)
            bytes += "t" + QByteArray::number(i) + "\n";
        return bytes;
    };
    const QString e = drive('E');
    write(e + "/programs/convert.dat", language(QStringLiteral("Programmes")));
    start();  // found through "programs" at start
    EXPECT_EQ(UiText[0], QStringLiteral("Programmes"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Programmes"));

    write(e + "/convert.dat", language(QStringLiteral("Racine")));
    click(link('E'));  // root first; "programs" not read
    EXPECT_EQ(UiText[0], QStringLiteral("Racine"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("E:\\ - Racine"));
    const QStringList tried = form->log().lines().filter(QStringLiteral("Trying to load UTF-8"));
    ASSERT_FALSE(tried.isEmpty());
    EXPECT_TRUE(tried.back().endsWith(e + "/convert.dat"));
}

// Real mouse input on the window: a link fires when the button is released over it, once
// per click; a double-click attaches once, a press dragged off the link not at all.
TEST_F(DetectionTest, LinkFiresOnceWhenTheClickIsReleasedOverIt)
{
    const QString e = drive('E');
    write(e + "/convert.dat", "header\nTest\nPlayer\n");
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWindow* window = form->windowHandle();
    TDriveLink* linkE = link('E');
    const QPoint onLink = linkE->mapTo(form.get(), linkE->rect().center());
    const auto loads = [this] { return form->log().lines().filter(QStringLiteral("Trying to load UTF-8")).size(); };
    const qsizetype before = loads();

    QTest::mousePress(window, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(loads(), before) << "nothing happens on the press";
    QTest::mouseRelease(window, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(form->session().letter(), 'E');

    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseDClick(window, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(loads(), before + 2) << "a double-click attaches once";

    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mousePress(window, Qt::LeftButton, {}, onLink);
    QTest::mouseMove(window, onLink + QPoint(0, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onLink + QPoint(0, 40));
    EXPECT_EQ(loads(), before + 2) << "released away from the link";
}

// A language file's first text of 16 MiB: stored whole, but the window title takes only
// its start, at start-up and on a later attachment.
TEST_F(DetectionTest, HugeCaptionIsStoredWholeButTitledShort)
{
    const QByteArray huge(16 * 1024 * 1024, 'W');
    const QString e = drive('E');
    write(e + "/convert.dat", "header\nTest\n" + huge + "\nfree.\n");
    start();
    ASSERT_EQ(form->session().letter(), 'E');
    EXPECT_EQ(UiText[0].size(), huge.size());
    EXPECT_EQ(form->windowTitle().size(), MaxDisplayText);

    click(link('E'));
    EXPECT_EQ(UiText[0].size(), huge.size());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("E:\\ - ") + UiText[0].left(MaxDisplayText));
    EXPECT_EQ(app->Title(), form->windowTitle());

    // A surrogate pair is never cut in half.
    const QString pair = QString(MaxDisplayText - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(DisplayText(pair), pair.left(MaxDisplayText - 1));
}

// A folder pinned as the player (TUNEWELL_DRIVE_E), read through the real drive table: one
// that held its marker when it was attached stays the player only while the marker is
// there, as a player's volume unmounted from under the folder leaves it empty; one picked
// without a marker is not held to one.
TEST_F(DetectionTest, APinnedPlayerIsLostWithItsMarker)
{
    const QString pinned = dir.filePath(QStringLiteral("pinned player"));
    QDir().mkpath(pinned);
    write(pinned + "/convert.dat");
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(pinned));
    qputenv("TUNEWELL_VOLUME_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("no volumes"))));
    SystemDriveTable system;
    struct Restore {
        ~Restore()
        {
            qunsetenv("TUNEWELL_DRIVE_E");
            qunsetenv("TUNEWELL_VOLUME_DIRS");
        }
    } restore;

    start(system);
    ASSERT_EQ(form->session().letter(), 'E');
    watcher().checkPresence();
    EXPECT_FALSE(waiting());
    ASSERT_TRUE(QFile::remove(pinned + "/convert.dat"));
    watcher().checkPresence();
    EXPECT_EQ(logCount(QStringLiteral("Current disk is no longer present.")), 1);
    EXPECT_TRUE(waiting());

    // Picked by its link without a marker: it stays the player.
    click(link('E'));
    ASSERT_EQ(form->session().letter(), 'E');
    ASSERT_FALSE(waiting());
    watcher().checkPresence();
    EXPECT_FALSE(waiting());
    EXPECT_EQ(logCount(QStringLiteral("Current disk is no longer present.")), 1);
    form.reset();  // before the drive table it reads goes
}

}  // namespace
