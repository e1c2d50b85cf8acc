// Delete and Convert on a player that refuses the change, through the real window: a
// file selected with a click, then the Delete key or the menu's Convert. What stayed on
// the player is told in the status lines and the log with its reason; Convert's row says
// it. A read-only player is a tmpfs remounted read-only (needs root); a removed one is a
// folder gone between the selection and the key.
#include "app/VornicForm.h"
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "media/MediaRun.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/ScopedTmpfs.h"
#include "support/ScriptedGraph.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

class RefusingPlayer : public testing::Test {
protected:
    void SetUp() override
    {
        ResetUiTextDefaults();
    }
    void TearDown() override
    {
        form.reset();
    }

    // The window on the player at 'folder', listed, shown and active.
    void open(const QString& folder)
    {
        drives.plug('E', folder);
        runtime.graph->onRender = [](scripted::Graph& g, const QString&) { g.waits = {{1024, media::EC_COMPLETE}}; };
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([this](const QString& text) { boxes.append(text); });
        form->Run().setJobFactory(std::make_unique<MediaJobFactory>(form->log(), runtime));
        ASSERT_EQ(form->session().letter(), 'E');
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        RefreshDeviceView(*form, DriveRoot(drives, 'E'));
        QCoreApplication::processEvents();
    }
    QWindow* window() const { return form->windowHandle(); }
    QPoint at(const QString& file) const
    {
        QListView* view = form->fileList()->listView();
        const int row = int(form->deviceFileNames().indexOf(file.toUtf8()));
        const QRect r = view->visualRect(form->fileList()->model()->index(row, 0));
        return view->viewport()->mapTo(form.get(), r.center());
    }
    void click(const QString& file, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(window(), button, {}, at(file));
    }
    QStringList statusLines() const { return {form->statusLines().first(), form->statusLines().second()}; }

    FakeDriveTable drives;
    scripted::ScriptedRuntime runtime;
    std::unique_ptr<TVornicForm> form;
    QStringList boxes;
};

TEST_F(RefusingPlayer, DeleteAndConvertOnAReadOnlyPlayerSayWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QTemporaryDir base;
    const QString folder = base.filePath("player");
    ScopedTmpfs tmpfs(folder, "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    WriteFile(folder + "/convert.dat", "");
    for (const char* name : {"a.ogg", "b.mp3", "c.txt"})
        WriteFile(folder + "/" + name, "data");
    ASSERT_TRUE(tmpfs.remountReadOnly());
    open(folder);

    LogCapture log{form->log()};
    const qsizetype listed = form->deviceFileNames().size();
    ASSERT_GE(listed, 2);
    click("a.ogg");
    QTest::keyClick(window(), Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(folder + "/a.ogg"));
    EXPECT_EQ(statusLines(), QStringList({"Could not delete " + Isolated("a.ogg") + ".", "Player is read-only"}));
    EXPECT_TRUE(log.lines().contains("Could not delete a.ogg: Player is read-only")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(form->deviceFileNames().size(), listed) << "the listing still shows every file";

    // Several at once: counted, the reason once.
    click("a.ogg");
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Delete);
    EXPECT_EQ(statusLines(), QStringList({QStringLiteral("Could not delete %1 files.").arg(listed), "Player is read-only"}));
    EXPECT_EQ(log.lines().filter("Could not delete ").size(), listed + 1);

    // Convert: the run's row tells it, and so does the log.
    click("b.mp3");
    click("b.mp3", Qt::RightButton);
    QMenu* menu = control<QMenu>(*form, "PopupMenu1");
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu";
    QAction* convert = control<QAction>(*form, "ConvertKeep");
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(convert).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines().filter("Failed: ").size() == 1; }, 30000))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().filter("Failed: ").first().endsWith("Failed: " + folder + "/b.mp3: Player is read-only"))
        << log.lines().filter("Failed: ").first().toStdString();
    EXPECT_FALSE(QFile::exists(folder + "/b.ogg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Run().Idle(); }, 10000));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(Isolated("b.mp3") + ": Player is read-only")) << boxes.first().toStdString();
}

TEST_F(RefusingPlayer, DeleteOnAPlayerRemovedMeanwhileSaysSo)
{
    QTemporaryDir base;
    const QString folder = base.filePath("player");
    QDir().mkpath(folder);
    WriteFile(folder + "/convert.dat", "");
    WriteFile(folder + "/a.ogg", "data");
    open(folder);

    LogCapture log{form->log()};
    click("a.ogg");
    // Pulled out after the click, before the key: the watcher has not seen it go yet.
    ASSERT_TRUE(QDir().rename(folder, base.filePath("elsewhere")));
    QTest::keyClick(window(), Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(base.filePath("elsewhere/a.ogg")));
    EXPECT_EQ(statusLines(), QStringList({"Could not delete " + Isolated("a.ogg") + ".", "Player was removed"}));
    EXPECT_TRUE(log.lines().contains("Could not delete a.ogg: Player was removed")) << log.lines().join('\n').toStdString();
}
}  // namespace
