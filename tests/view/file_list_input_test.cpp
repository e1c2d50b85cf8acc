// The file list as a user drives it: real mouse and key events through the window (so
// Qt makes its context-menu events as it does for a person), then the menu's commands
// clicked in the real popup menu, in the list style and in the report style.
#include "app/VornicForm.h"
#include "support/WindowControls.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/TestFiles.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "app/MessageBox.h"
#include "media/MediaRun.h"
#include "support/ScriptedGraph.h"
#include "transfer/TransferRun.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList Files = {"a.mp3", "b.ogg", "c.wav", "d.lrc", "e.mp3"};

class FileListInput : public testing::TestWithParam<TFileList::ViewStyle> {
protected:
    void SetUp() override
    {
        ResetUiTextDefaults();
        drives.plug('E', player.path());
        for (const QString& f : Files)
            WriteFile(player.filePath(f), "data");
        WriteFile(player.filePath("convert.dat"), "");  // the marker: attached at start
        // Files are played and converted by the real media jobs over a scripted graph; each
        // check of a file is recorded, and a conversion writes 1 KiB.
        runtime.graph->onRender = [this](scripted::Graph& g, const QString& path) {
            rendered.append(path);
            g.waits = {{1024, media::EC_COMPLETE}};
        };
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([this](const QString& text) { messages.append(text); });
        form->Run().setJobFactory(std::make_unique<MediaJobFactory>(form->log(), runtime));
        ASSERT_EQ(form->session().letter(), 'E');
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        relist();
    }
    void TearDown() override
    {
        form.reset();
    }

    // Lists the player and shows it in the style under test.
    void relist()
    {
        RefreshDeviceView(*form, DriveRoot(drives, 'E'));
        form->fileList()->setViewStyle(GetParam());
        QCoreApplication::processEvents();
    }
    QAbstractItemView* view() const
    {
        return GetParam() == TFileList::vsList ? static_cast<QAbstractItemView*>(form->fileList()->listView())
                                               : form->fileList()->reportView();
    }
    int rowOf(const QString& file) const
    {
        return int(form->deviceFileNames().indexOf(file.toUtf8()));
    }
    // The middle of a row's caption, in the window's coordinates.
    QPoint at(const QString& file) const
    {
        const QRect r = view()->visualRect(form->fileList()->model()->index(rowOf(file), 0));
        return view()->viewport()->mapTo(form.get(), r.center());
    }
    QWindow* window() const { return form->windowHandle(); }
    void click(const QString& file, Qt::KeyboardModifiers mods = {})
    {
        // Apart in time, so no two clicks make a double-click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(window(), Qt::LeftButton, mods, at(file));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window(), k, mods); }
    QStringList selected() const
    {
        QStringList names;
        for (int row = 0; row < form->fileList()->rowCount(); ++row)
            if (form->fileList()->isSelected(row))
                names.append(QString::fromUtf8(form->deviceFileNames().at(row)));
        names.sort();
        return names;
    }
    // Right-clicks a file and chooses 'action' in the menu that opens.
    void choose(const QString& file, QAction* action)
    {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(window(), Qt::RightButton, {}, at(file));
        chooseInOpenMenu(action);
    }
    void chooseInOpenMenu(QAction* action)
    {
        QMenu* menu = control<QMenu>(*form, "PopupMenu1");
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu";
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
        QTest::qWait(50);  // the new listing lays out
    }
    QStringList onPlayer() const
    {
        QStringList names = QDir(player.path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("convert.dat"));
        names.sort();
        return names;
    }

    QTemporaryDir player;
    FakeDriveTable drives;
    std::unique_ptr<TVornicForm> form;
    scripted::ScriptedRuntime runtime;
    QStringList rendered, messages;
};

TEST_P(FileListInput, EveryWayOfSelectingSelectsWhatTheUserSees)
{
    click("c.wav");
    EXPECT_EQ(selected(), QStringList({"c.wav"}));
    click("a.mp3", Qt::ControlModifier);
    EXPECT_EQ(selected(), QStringList({"a.mp3", "c.wav"}));
    click("c.wav", Qt::ControlModifier);
    EXPECT_EQ(selected(), QStringList({"a.mp3"}));

    // Shift+click selects the range between the anchor and the clicked row, by row order.
    const int from = rowOf("b.ogg"), to = rowOf("e.mp3");
    click("b.ogg");
    click("e.mp3", Qt::ShiftModifier);
    QStringList range;
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        range.append(QString::fromUtf8(form->deviceFileNames().at(row)));
    range.sort();
    EXPECT_EQ(selected(), range);

    // The keyboard: Home selects the first row, Shift+Down adds the next one.
    key(Qt::Key_Home);
    EXPECT_EQ(selected(), QStringList({QString::fromUtf8(form->deviceFileNames().at(0))}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    QStringList firstTwo = {QString::fromUtf8(form->deviceFileNames().at(0)),
                            QString::fromUtf8(form->deviceFileNames().at(1))};
    firstTwo.sort();
    EXPECT_EQ(selected(), firstTwo);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), QStringList({QString::fromUtf8(form->deviceFileNames().at(2))}));

    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), Files.size());
}

TEST_P(FileListInput, DeleteFromTheMenuRemovesExactlyTheClickedFile)
{
    click("c.wav");
    choose("c.wav", control<QAction>(*form, "Delete1"));
    EXPECT_EQ(onPlayer(), QStringList({"a.mp3", "b.ogg", "d.lrc", "e.mp3"}));
    EXPECT_EQ(control<QPlainTextEdit>(*form, "memo1")->toPlainText(), "Delete c.wav");

    // Two files by Ctrl+click, after the new listing.
    form->fileList()->setViewStyle(GetParam());
    QTest::qWait(50);
    click("a.mp3");
    click("e.mp3", Qt::ControlModifier);
    EXPECT_EQ(selected(), QStringList({"a.mp3", "e.mp3"}));
    choose("e.mp3", control<QAction>(*form, "Delete1"));
    EXPECT_EQ(onPlayer(), QStringList({"b.ogg", "d.lrc"})) << control<QPlainTextEdit>(*form, "memo1")->toPlainText().toStdString();
}

TEST_P(FileListInput, ConvertAndPlayActOnTheClickedFile)
{
    click("e.mp3");
    choose("e.mp3", control<QAction>(*form, "Play1"));
    EXPECT_EQ(rendered, QStringList{DriveRoot(drives, 'E') + "e.mp3"});
    EXPECT_EQ(messages, QStringList{"Playing file " + Isolated(DriveRoot(drives, 'E') + "e.mp3") + "...\nPress [OK] to stop."});
    EXPECT_EQ(onPlayer(), QStringList({"a.mp3", "b.ogg", "c.wav", "d.lrc", "e.mp3"})) << "played, not converted";

    form->fileList()->setViewStyle(GetParam());
    QTest::qWait(50);
    click("a.mp3");
    choose("a.mp3", control<QAction>(*form, "ConvertKeep"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Run().Idle(); }, 30000));  // the pass goes on from the event loop
    EXPECT_EQ(rendered, QStringList({DriveRoot(drives, 'E') + "e.mp3", DriveRoot(drives, 'E') + "a.mp3"}));
    EXPECT_EQ(onPlayer(), QStringList({"a.mp3", "a.ogg", "b.ogg", "c.wav", "d.lrc", "e.mp3"}));
    EXPECT_EQ(QFileInfo(player.filePath("a.ogg")).size(), 1024);
}

// The menu key: the window system turns it into a keyboard context-menu event for the
// widget with the focus (Qt's offscreen platform has no such key, so the event is sent
// as the window system delivers it; the end-to-end test presses the real key).
TEST_P(FileListInput, MenuKeyOpensTheMenuForTheSelection)
{
    click("d.lrc");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, view());
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(focus, &menuKey);
    chooseInOpenMenu(control<QAction>(*form, "Delete1"));
    EXPECT_EQ(onPlayer(), QStringList({"a.mp3", "b.ogg", "c.wav", "e.mp3"}));
}

// Shift+F10, the menu key's other form, through the window as a key press.
TEST_P(FileListInput, ShiftF10OpensTheMenuForTheSelection)
{
    click("b.ogg");
    ASSERT_EQ(QApplication::focusWidget(), view());
    key(Qt::Key_F10, Qt::ShiftModifier);
    chooseInOpenMenu(control<QAction>(*form, "Delete1"));
    EXPECT_EQ(onPlayer(), QStringList({"a.mp3", "c.wav", "d.lrc", "e.mp3"}));
}

// What a screen reader finds in the list: one item per file, named by its whole row, and
// one selected item for one selected row.
TEST_P(FileListInput, EachFileIsOneAccessibleItem)
{
    UiText[12] = QStringLiteral("Playable");
    UiText[13] = QStringLiteral("Convert");
    relist();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), Files.size());
    QAccessibleInterface* song = list->child(rowOf("b.ogg"));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->role(), QAccessible::ListItem);
    EXPECT_EQ(song->text(QAccessible::Name), "b, 0 KB, Playable");
    EXPECT_EQ(list->indexOfChild(song), rowOf("b.ogg"));
    EXPECT_EQ(song->parent(), list);

    click("c.wav");
    QStringList selectedItems;
    for (int i = 0; i < list->childCount(); ++i) {
        if (list->child(i)->state().selected)
            selectedItems.append(list->child(i)->text(QAccessible::Name));
    }
    EXPECT_EQ(selectedItems, QStringList{"c, 0 KB, Convert"});
    EXPECT_TRUE(list->child(rowOf("c.wav"))->state().focused);
    const QPoint onScreen = form->mapToGlobal(at("c.wav"));
    EXPECT_EQ(list->childAt(onScreen.x(), onScreen.y()), list->child(rowOf("c.wav")));

    // A new listing: the items are those of the new rows.
    QFile::remove(player.filePath("a.mp3"));
    relist();
    ASSERT_EQ(list->childCount(), Files.size() - 1);
    EXPECT_FALSE(list->child(0)->text(QAccessible::Name).startsWith("a, "));
}

// A caption the view cuts short shows whole as the row's tooltip, as plain text.
TEST_P(FileListInput, ACutCaptionShowsWholeAsATooltip)
{
    const QString name = QString(120, QLatin1Char('n')) + QStringLiteral(" <b>x");
    WriteFile(player.filePath(name + ".mp3"), "data");
    relist();
    const QRect cell = view()->visualRect(form->fileList()->model()->index(rowOf(name + ".mp3"), 0));
    ASSERT_TRUE(cell.isValid());
    QHelpEvent over(QEvent::ToolTip, cell.center(), view()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view()->viewport(), &over);
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), name);
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));

    // One shown whole has none.
    const QRect whole = view()->visualRect(form->fileList()->model()->index(rowOf("b.ogg"), 0));
    QHelpEvent overWhole(QEvent::ToolTip, whole.center(), view()->viewport()->mapToGlobal(whole.center()));
    QApplication::sendEvent(view()->viewport(), &overWhole);
    EXPECT_FALSE(QToolTip::isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothStyles, FileListInput, testing::Values(TFileList::vsList, TFileList::vsReport),
                         [](const testing::TestParamInfo<TFileList::ViewStyle>& info) {
                             return info.param == TFileList::vsList ? std::string("List") : std::string("Report");
                         });

}  // namespace
