// The main window as built: controls, their places and settings, the create handler's
// state and log lines, and the window's own handlers.
#include "core/DebugLog.h"
#include "app/DriveLink.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "support/FakeDriveTable.h"
#include "support/QuietBoxes.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "transfer/TransferRun.h"
#include "view/FileList.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs a test inside a fresh current folder, so the picture files of FormCreate are ours.
// A fresh start: its own current folder, and settings of its own (none kept yet).
class InFolder {
public:
    // The old folder is read in the initialiser list, before the body changes it; read any later
    // it would name the temporary folder, and the destructor would have no way back. Native user
    // settings saved from here on land under "config" in the same folder: windows built within one
    // InFolder share them, and they go when it goes.
    InFolder() : m_old(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
    }
    // The body runs before the members are destroyed, so the process has already left the folder
    // when m_dir deletes it. The settings path goes back to the environment's value, not to a
    // remembered one, so an InFolder nested in another would leave the outer one without its own
    // settings.
    ~InFolder()
    {
        QDir::setCurrent(m_old);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// A failed save ends this helper but not the test that called it, since ASSERT_TRUE just returns
// from the function it stands in. The format is named outright, so it does not depend on the
// file's extension.
void writeImage(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
}

}  // namespace

TEST(MainWindow, ControlsStandWhereTheDesignPutsThem)
{
    // The order of these three matters: the window is built inside the fresh folder and on a live
    // drive table, and, as locals are destroyed in reverse, it is gone before the table it refers
    // to and before the folder is left.
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    EXPECT_EQ(form.windowTitle(), "Tunewell - Drag and Drop Music to your Device!");
    EXPECT_EQ(form.size(), QSize(729, 424));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // not resizable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Place { QWidget* w; QRect rect; };
    // Each rectangle is x, y, width, height. The file list and the debug console have the same one
    // on purpose: the console opens in the list's place.
    const Place fixed[] = {
        {control<QLabel>(form, "DeviceImage"), {8, 8, 201, 233}},
        {form.fileList(), {248, 72, 473, 305}},
        {control<QPlainTextEdit>(form, "DebugConsole"), {248, 72, 473, 305}},
        {control<QCheckBox>(form, "cbShowDebugInfo"), {600, 384, 129, 17}},
        {control<QPlainTextEdit>(form, "memo1"), {248, 8, 473, 17}},
        {form.qualitySlider(), {312, 405, 121, 14}},
    };
    for (const Place& p : fixed)
        EXPECT_EQ(p.w->geometry(), p.rect) << p.w->objectName().toStdString();

    // Labels size themselves to their text; their top-left corner is fixed.
    struct Text { QLabel* label; QPoint at; const char* text; };
    // A null text means that the wording is not checked here: the quality figure depends on the
    // locale and has a test of its own.
    const Text labels[] = {
        {control<QLabel>(form, "Label1"), {690, 404}, "v0.53b "},
        {control<QLabel>(form, "Label6"), {16, 386}, "Click to select drive manually:"},
        {control<QLabel>(form, "Label8"), {248, 404}, "Small, Fast"},
        {control<QLabel>(form, "Label9"), {248, 386}, "Quality:"},
        {control<QLabel>(form, "Label10"), {472, 404}, "Best"},
        {control<QLabel>(form, "EncodeQuality"), {440, 404}, nullptr},
    };
    for (const Text& t : labels) {
        EXPECT_EQ(t.label->pos(), t.at) << t.label->text().toStdString();
        if (t.text) {
            EXPECT_EQ(t.label->text(), QString::fromUtf8(t.text));
        }
    }

    // Nine drive links, C: to K:, 16 pixels apart, one style.
    const QList<TDriveLink*> links = form.DriveLinks();
    ASSERT_EQ(links.size(), 9);
    // Letter and place both follow from the index: i = 0 is C: at x = 16, and i = 8 is K: at x =
    // 16 + 128 = 144.
    for (int i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->text(), QStringLiteral("%1:").arg(QChar('C' + i)));
        EXPECT_EQ(links[i]->pos(), QPoint(16 + 16 * i, 404));
        EXPECT_EQ(links[i]->letter(), char('C' + i));
        EXPECT_EQ(links[i]->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(links[i]->font().underline());
        EXPECT_EQ(links[i]->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    EXPECT_EQ(control<QLabel>(form, "Label1")->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    EXPECT_EQ(control<QCheckBox>(form, "cbShowDebugInfo")->text(), "Show Debugging Info");
    EXPECT_EQ(control<QCheckBox>(form, "cbShowDebugInfo")->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST(MainWindow, CreateHandlerBuildsTheInitialState)
{
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    // 'Z' stands for "no player". The real drive table is used here, so this and the checks on
    // waiting below hold only on a machine where the start-up scan finds no marker on D: to K:.
    EXPECT_EQ(form.session().letter(), 'Z');
    EXPECT_TRUE(form.deviceFileNames().isEmpty());
    ASSERT_NE(form.trayIcon(), nullptr);
    EXPECT_FALSE(form.trayIcon()->IconShown());
    EXPECT_TRUE(form.Run().TransferQueue().isEmpty());
    EXPECT_FALSE(form.Run().QueueBusy());
    EXPECT_EQ(form.bringToFrontCount(), 0);
    // The start-up scan leaves the mask at zero. The first poll then only records the drives that
    // are there, and later polls look for new ones against that record.
    EXPECT_EQ(form.Watcher().lastDriveMask(), 0u);
    EXPECT_TRUE(form.acceptDrops());

    // isHidden() is asked rather than isVisible(), because the window itself is never shown in
    // this test: isVisible() would be false for all its children, whether or not they had been
    // hidden themselves.
    EXPECT_TRUE(form.fileList()->isHidden());
    EXPECT_TRUE(control<QPlainTextEdit>(form, "DebugConsole")->isHidden());
    EXPECT_TRUE(control<QCheckBox>(form, "cbShowDebugInfo")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(form, "cbShowDebugInfo")->isChecked());
    EXPECT_TRUE(control<QPlainTextEdit>(form, "memo1")->isHidden());
    EXPECT_EQ(form.fileList()->viewStyle(), TFileList::vsList);
    EXPECT_EQ(form.fileList()->columnCaption(0), "Files currently in the player memory");
    EXPECT_EQ(form.fileList()->columnCaption(1), "Size");
    EXPECT_EQ(form.fileList()->columnCaption(2), "Status");
    EXPECT_EQ(form.fileList()->columnWidth(0), 280);
    EXPECT_EQ(form.fileList()->columnWidth(1), 70);
    EXPECT_EQ(form.fileList()->columnWidth(2), 106);

    // The bar counts in tenths of a quality step, as scroll bars hold whole numbers: -10 to 100
    // stands for -1.0 to 10.0, and the starting value 10 for 1.0.
    EXPECT_EQ(form.qualitySlider()->minimum(), -10);
    EXPECT_EQ(form.qualitySlider()->maximum(), 100);
    EXPECT_EQ(form.qualitySlider()->value(), 10);
    EXPECT_EQ(form.qualitySlider()->singleStep(), 1);
    EXPECT_EQ(form.qualitySlider()->pageStep(), 10);

    EXPECT_EQ(form.Watcher().drivePoll()->interval(), 1000);
    EXPECT_TRUE(form.Watcher().drivePoll()->isActive());  // no player found: waiting for one
    EXPECT_EQ(control<QTimer>(form, "Timer1")->interval(), 900);
    EXPECT_TRUE(control<QTimer>(form, "Timer1")->isActive());

    const QList<QAction*> items = control<QMenu>(form, "PopupMenu1")->actions();
    // Separators are actions too, so the eight are six commands and two separators. The indexes
    // below count them as well.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0], control<QAction>(form, "Stop1"));  // offered greyed while no transfer runs
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "Convert (keep originals)");
    EXPECT_EQ(items[3]->text(), "Delete");
    EXPECT_EQ(items[4]->text(), "Play");
    EXPECT_EQ(items[5]->text(), "List again");
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], control<QAction>(form, "SafelyRemove1"));
    EXPECT_EQ(items[7]->text(), "Safely remove");
    // The keys shown beside the entries.
    EXPECT_EQ(control<QAction>(form, "Stop1")->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(control<QAction>(form, "Delete1")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(control<QAction>(form, "Play1")->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(control<QAction>(form, "Refresh1")->shortcut(), QKeySequence(Qt::Key_F5));
    // Nothing is selected: the file commands are greyed.
    for (QAction* command : {control<QAction>(form, "ConvertKeep"), control<QAction>(form, "Delete1"), control<QAction>(form, "Play1")})
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
    // Both menus offer removal only while a player is attached (none is).
    control<QMenu>(form, "PopupMenu1")->popup(form.mapToGlobal(QPoint(300, 100)));
    // popup() returns without waiting for a choice, unlike exec(), so the menu can be closed again
    // right here. The entry is checked after this opening, so a state that is set when the menu
    // opens is already in place.
    control<QMenu>(form, "PopupMenu1")->hide();
    EXPECT_FALSE(control<QAction>(form, "SafelyRemove1")->isEnabled());
    ASSERT_TRUE(form.trayIcon());
    EXPECT_EQ(form.trayIcon()->PopupMenu(), control<QMenu>(form, "TrayMenu"));
    const QList<QAction*> tray = control<QMenu>(form, "TrayMenu")->actions();
    ASSERT_EQ(tray.size(), 4);
    EXPECT_EQ(tray[0], control<QAction>(form, "TrayShow"));
    EXPECT_EQ(tray[1], control<QAction>(form, "TraySafelyRemove"));
    EXPECT_TRUE(tray[2]->isSeparator());
    EXPECT_EQ(tray[3], control<QAction>(form, "TrayQuit"));
    EXPECT_EQ(control<QAction>(form, "TraySafelyRemove")->text(), "Safely remove");
    EXPECT_EQ(control<QAction>(form, "TrayQuit")->text(), "Quit");

    // Tab order: console, list, check box, memo, scroll bar, the drive links C: to K:.
    QList<QWidget*> order = {form.fileList(), control<QCheckBox>(form, "cbShowDebugInfo"), control<QPlainTextEdit>(form, "memo1"), form.qualitySlider()};
    for (TDriveLink* link : form.DriveLinks())
        order.append(link);
    QList<QWidget*> seen;
    // The focus chain is a ring, so the walk starts just after the console and stops on coming
    // back to it. That is why the console is missing from the expected order although it comes
    // first.
    for (QWidget* w = control<QPlainTextEdit>(form, "DebugConsole")->nextInFocusChain(); w != control<QPlainTextEdit>(form, "DebugConsole");
         w = w->nextInFocusChain()) {
        for (QWidget* wanted : order) {
            // A list or text box may hold inner widgets that are in the chain themselves; these
            // count as the control around them. Only the first meeting is recorded, so a control
            // with several inner widgets appears once, and widgets that belong to none of the
            // wanted controls are passed over.
            if ((w == wanted || wanted->isAncestorOf(w)) && !seen.contains(wanted))
                seen.append(wanted);
        }
    }
    EXPECT_EQ(seen, order);
}

TEST(MainWindow, FreshStartLogsExactlyTheConsoleHeaderAndThePictureLine)
{
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    // The whole log is compared, so an extra line written while the window is built fails the
    // test. The picture line is there even though the fresh folder holds no picture: it records
    // the attempt, not a success.
    EXPECT_EQ(form.log().lines(),
              QStringList({"Debug Console", "Trying to load player bitmap image from dev_img.bmp"}));
    // The built-in note picture is shown.
    EXPECT_EQ(control<QLabel>(form, "DeviceImage")->pixmap().size(), QSize(16, 16));
}

// A text with line breaks in it (a file name may hold them) is one console line, its
// breaks shown escaped, so it cannot pass for a line of its own.
TEST(MainWindow, ALogTextIsOneConsoleLine)
{
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    form.log().write(QStringLiteral("/music/a\nDone.\r\nb\u2028c.mp3 -> E:/a.ogg"));
    // The first two lines come from the window's creation and are skipped. In the rest, the line
    // feed, the carriage return and the Unicode line separator U+2028 have each become a backslash
    // and visible characters, so the three breaks still leave one list entry.
    EXPECT_EQ(form.log().lines().mid(2), QStringList({"/music/a\\nDone.\\r\\nb\\u2028c.mp3 -> E:/a.ogg"}));
    EXPECT_EQ(OneLogLine(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(MainWindow, PlayerPictureComesFromTheCurrentFolder)
{
    struct Case {
        const char* name;
        bool programs;       // write programs/dev_img.bmp (blue, 40x30)
        bool root;           // write dev_img.bmp (red, 50x20)
        bool rootCorrupt;    // dev_img.bmp holds text, not a picture
        QSize expected;
    };
    // The pictures differ in size from each other and from the 16x16 built-in icon, so the size
    // alone tells which one was loaded. The first case writes both files, to show which wins.
    const Case cases[] = {
        {"programs picture wins", true, true, false, {40, 30}},
        {"root picture", false, true, false, {50, 20}},
        {"corrupt picture keeps the built-in icon", false, false, true, {16, 16}},
        {"no picture keeps the built-in icon", false, false, false, {16, 16}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a picture written for one cannot be found by the
        // next.
        InFolder folder;
        SystemDriveTable drives;
        if (c.programs) {
            QDir().mkdir(folder.path("programs"));
            writeImage(folder.path("programs/dev_img.bmp"), {40, 30}, Qt::blue);
        }
        if (c.root)
            writeImage(folder.path("dev_img.bmp"), {50, 20}, Qt::red);
        if (c.rootCorrupt) {
            QFile f(folder.path("dev_img.bmp"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The text starts with "BM", the signature of a bitmap file, so the first two bytes
            // look right and it is the decoding of the rest that has to fail.
            f.write("BM this is not a bitmap at all");
        }
        TVornicForm form(drives);
        QuietBoxes(form.boxes());
        EXPECT_EQ(control<QLabel>(form, "DeviceImage")->pixmap().size(), c.expected) << c.name;
        // The line is the same in all the cases, also when the picture from "programs" is the one
        // shown. value(1) gives an empty string if the line is missing, so the check fails without
        // an index out of range.
        EXPECT_EQ(form.log().lines().value(1), "Trying to load player bitmap image from dev_img.bmp");
    }
}

TEST(MainWindow, VersionDoubleClickRevealsTheCheckBoxWhichTogglesTheConsole)
{
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    // isVisible() is true only when the window is shown as well, so both are shown here. The list
    // needs its own call because without a player it starts hidden.
    form.show();
    form.fileList()->show();
    QTest::mouseDClick(control<QLabel>(form, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(control<QCheckBox>(form, "cbShowDebugInfo")->isVisible());

    QTest::mouseClick(control<QCheckBox>(form, "cbShowDebugInfo"), Qt::LeftButton);
    EXPECT_TRUE(control<QPlainTextEdit>(form, "DebugConsole")->isVisible());
    form.log().write(QStringLiteral("  kept as written  "));
    QTest::mouseClick(control<QCheckBox>(form, "cbShowDebugInfo"), Qt::LeftButton);
    EXPECT_FALSE(control<QPlainTextEdit>(form, "DebugConsole")->isVisible());
    EXPECT_TRUE(form.fileList()->isVisible());  // the list keeps its own visibility
    EXPECT_TRUE(control<QCheckBox>(form, "cbShowDebugInfo")->isVisible());  // nothing hides it again
    EXPECT_FALSE(control<QPlainTextEdit>(form, "memo1")->isVisible());
    // Hiding and showing the console loses nothing; lines are kept unchanged.
    EXPECT_EQ(form.log().lines().last(), "  kept as written  ");
}

TEST(MainWindow, QualityLabelFollowsTheLocaleAndTheScrollBar)
{
    struct Case { QLocale locale; int position; const char* text; };
    const Case cases[] = {
        {QLocale::c(), 10, "1.0"},     {QLocale::c(), -10, "-1.0"},
        {QLocale::c(), 5, "0.5"},      {QLocale::c(), 100, "10.0"},
        {QLocale(QLocale::German), 10, "1,0"},
        {QLocale(QLocale::German), -10, "-1,0"},
        {QLocale(QLocale::German), 100, "10,0"},
    };
    // A default-constructed QLocale is the current default, so this keeps it for the end of the
    // test. The checks in the loop are EXPECTs, which do not return, so a wrong text does not skip
    // the line that puts the locale back.
    const QLocale saved;
    for (const Case& c : cases) {
        // Set before the window is built, because the label already gets its first text, "1,0" in
        // German, during creation.
        QLocale::setDefault(c.locale);
        InFolder folder;
        SystemDriveTable drives;
        TVornicForm form(drives);
        QuietBoxes(form.boxes());
        // A new window starts at 10, so only these cases can check the text before the bar is
        // touched. The fresh folder in each round matters here: a quality kept by an earlier
        // window would replace that 10.
        if (c.position == 10) {
            EXPECT_EQ(control<QLabel>(form, "EncodeQuality")->text(), QString::fromUtf8(c.text));  // as created
        }
        form.qualitySlider()->setValue(c.position);
        EXPECT_EQ(control<QLabel>(form, "EncodeQuality")->text(), c.text);
    }
    QLocale::setDefault(saved);
}

TEST(MainWindow, TheQualityIsKeptForTheNextStartAndItsToolTipGivesTheRate)
{
    // One folder for all three windows below, unlike in the other tests: the settings kept in it
    // carry the quality from one window to the next. Each block destroys its window before the
    // next is built, as a real restart would.
    InFolder folder;
    SystemDriveTable drives;
    {
        TVornicForm form(drives);
        QuietBoxes(form.boxes());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.qualitySlider()->toolTip(), QStringLiteral("Quality 1.0, about 80 kbit/s"));
        EXPECT_EQ(control<QLabel>(form, "EncodeQuality")->toolTip(), form.qualitySlider()->toolTip());
        // A click in the groove right of the handle moves a page, each arrow key a step.
        QTest::mouseClick(form.qualitySlider(), Qt::LeftButton, {}, QPoint(form.qualitySlider()->width() - 24, 7));
        // One page is 10, so the start value 10 becomes 20; the five arrow steps of 1 that follow
        // make it 25, which is quality 2.5.
        EXPECT_EQ(form.qualitySlider()->value(), 20);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form.qualitySlider(), Qt::Key_Right);
        ASSERT_EQ(form.qualitySlider()->value(), 25);
        EXPECT_EQ(form.qualitySlider()->toolTip(), QStringLiteral("Quality 2.5, about 104 kbit/s"));
        // A screen reader gets a slider named by its quality, whose value is the quality.
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(form.qualitySlider());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->role(), QAccessible::Slider);
        EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Quality 2.5, about 104 kbit/s"));
        ASSERT_NE(slider->valueInterface(), nullptr);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->minimumValue().toDouble(), -1.0);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->maximumValue().toDouble(), 10.0);
        // Accessibility speaks in qualities, the bar in tenths, so 3.0 must arrive as 30. The
        // value is then set back to 2.5, because the next window is expected to start from it.
        slider->valueInterface()->setCurrentValue(3.0);
        EXPECT_EQ(form.qualitySlider()->value(), 30);
        slider->valueInterface()->setCurrentValue(2.5);
        ASSERT_EQ(form.qualitySlider()->value(), 25);
    }
    {
        TVornicForm form(drives);  // the next start
        QuietBoxes(form.boxes());
        EXPECT_EQ(form.qualitySlider()->value(), 25);
        EXPECT_EQ(control<QLabel>(form, "EncodeQuality")->text(), QLocale().toString(2.5, 'f', 1));
        EXPECT_EQ(form.qualitySlider()->toolTip(), QStringLiteral("Quality 2.5, about 104 kbit/s"));
        // Dragging the handle to the far left: kept once it is let go.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QScrollBar* bar = form.qualitySlider();
        // Finds the handle from the value: 25 lies 35 above the minimum in a range of 110, and 14
        // pixels are left out at each end. With the bar 121 wide this is 14 + 93 * 35 / 110 = 14 +
        // 29 = 43. A press beside the handle would page instead of starting a drag.
        const int handle = 14 + (bar->width() - 28) * 35 / 110;
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(handle, 7));
        // Far beyond the left end, so the value must stop at the minimum, -10, rather than follow
        // the mouse further.
        QTest::mouseMove(bar, QPoint(-200, 7));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-200, 7));
        EXPECT_EQ(bar->value(), -10);
    }
    // The third start shows that the dragged value was kept, and that a negative one survives
    // being stored and read.
    TVornicForm again(drives);
    QuietBoxes(again.boxes());
    EXPECT_EQ(again.qualitySlider()->value(), -10);
    EXPECT_EQ(again.qualitySlider()->toolTip(), QStringLiteral("Quality -1.0, about 45 kbit/s"));
}

namespace {
class Throwing : public QObject {
public:
    int seen = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            // Counted before the throw, so the count tells how many events were delivered, not how
            // many were handled to the end.
            ++seen;
            throw std::runtime_error("handler failed");
        }
        return QObject::event(e);
    }
};
}  // namespace

TEST(MainWindow, AnErrorInAHandlerIsDroppedAndTheProgramGoesOn)
{
    Throwing target;
    // Two events, because the second one is the proof: it is delivered only if the first exception
    // neither left processEvents() nor stopped the queue. postEvent() takes over the events, so
    // they are not deleted here.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.seen, 2);
}

TEST(MainWindow, AnIdleWindowClosesAtOnce)
{
    // Without a transfer nothing holds a close back (close_e2e.sh closes the real program
    // during a copy: it waits for the copy).
    InFolder folder;
    SystemDriveTable drives;
    // On the heap, because WA_DeleteOnClose makes the window delete itself; a local one would be
    // destroyed a second time at the end of the scope. The QPointer below turns null when that
    // happens, so it can be asked without touching a deleted window.
    auto* form = new TVornicForm(drives);
    QuietBoxes(form->boxes());
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TVornicForm> alive(form);
    form->show();
    EXPECT_TRUE(form->close());
    QDeadlineTimer deadline(2000);
    while (!alive.isNull() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // The window is removed through a deferred delete, which processEvents() called outside a
        // running event loop does not carry out. Without this line the loop would just run until
        // its two seconds are over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(alive.isNull());
}

TEST(MainWindow, HandOverRestoresAMinimisedWindowAndPassesFilesOnLater)
{
    InFolder folder;
    SystemDriveTable drives;
    TVornicForm form(drives);
    QuietBoxes(form.boxes());
    form.show();
    auto* app = TunewellApplication::instance();
    ASSERT_NE(app, nullptr);
    app->Minimize();
    EXPECT_TRUE(app->IsMinimized());

    QStringList dropped;
    QObject::connect(&form, &TVornicForm::filesDropped, [&](const QStringList& f) { dropped = f; });
    form.MyMsgHandler({"/music/a.mp3"});
    // Restoring happens within the call itself: no events have been processed yet when these three
    // checks run, whereas the files need the processEvents() further down.
    EXPECT_FALSE(app->IsMinimized());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
    // The files follow from the event loop, once the hand-over has been answered.
    EXPECT_TRUE(dropped.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, QStringList({"/music/a.mp3"}));

    // A hand-over to a visible window only brings it forward.
    form.MyMsgHandler({});
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(app->IsMinimized());
}

// Two windows side by side, each on a drive table of its own: each finds the player its
// table has, and a box opens over the window that asked for it, never over the other.
TEST(MainWindow, EachWindowHasItsOwnDrivesAndBoxes)
{
    InFolder folder;
    QTemporaryDir player;
    // An empty marker is enough: the scan asks whether the file is there, not what it holds.
    WriteFile(player.filePath(QStringLiteral("convert.dat")), "");
    FakeDriveTable withPlayer, without;
    withPlayer.plug('E', player.path());
    TVornicForm first(withPlayer);
    TVornicForm second(without);
    EXPECT_EQ(first.session().letter(), 'E');
    // The root ends in a slash, so a file name can be appended to it directly; without a player it
    // is empty.
    EXPECT_EQ(first.session().root(), player.path() + QLatin1Char('/'));
    EXPECT_EQ(second.session().letter(), PlayerSession::None);
    EXPECT_TRUE(second.session().root().isEmpty());

    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first) && QTest::qWaitForWindowExposed(&second));
    QStringList toSecond;
    // The second window's texts are collected instead of shown, so one that went astray would be
    // noticed. The first window gets no handler, since the test needs a real message box from it.
    second.boxes().setHandler([&toSecond](const QString& text) { toSecond << text; });
    first.boxes().show(QStringLiteral("over the first"));
    // show() has returned with the box still open, so it can be looked up here. Being found among
    // the children of the first window is what ties it to that window.
    auto* box = first.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("over the first"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(second.findChild<QMessageBox*>(), nullptr);
    EXPECT_TRUE(toSecond.isEmpty());
    // Closes the box before the two windows and their tables are destroyed.
    box->accept();
}
