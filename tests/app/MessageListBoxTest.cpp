// The list box as a user meets it: opened through the window's Boxes::showList, with
// real key presses and a real right click on its list.
#include "core/AccessibleText.h"
#include "app/MessageBox.h"
#include "app/MessageListBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Opens a list box on 'window' and returns it once exposed, or null if the window has none.
// 'closed', when given, is set through the pointer by the closing callback, so the flag has to
// outlive the box.
MessageListBox* openBox(QWidget& window, const QString& text, const QStringList& lines, bool* closed = nullptr)
{
    // The Boxes object is a temporary that ends with this statement. The box is then looked up
    // among the window's children, so the tests rely on it living on without that object.
    Boxes(&window).showList(text, lines, [closed] {
        if (closed)
            *closed = true;
    });
    auto* box = window.findChild<MessageListBox*>();
    if (box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    return box;
}

// Gives n lines that differ in their leading number, each with 'length' letters in the middle:
// manyLines(3) runs from "0 xxx…: Could not be read" to "2 xxx…: Could not be read".
QStringList manyLines(int n, int length = 40)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("%1 ").arg(i) + QString(length, QLatin1Char('x')) + QStringLiteral(": Could not be read");
    return lines;
}

}  // namespace

TEST(MessageListBox, StaysWithinTheScreenAndScrollsHoweverManyLines)
{
    QWidget window;
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    // One count that fits without scrolling and two that cannot, all on the same window, so each
    // round also opens a box after an earlier one has closed.
    for (const int n : {3, 300, 2000}) {
        bool closed = false;
        MessageListBox* box = openBox(window, QStringLiteral("%1 of the files did not reach the player:").arg(n), manyLines(n), &closed);
        ASSERT_NE(box, nullptr);
        EXPECT_LE(box->frameGeometry().height(), screen.height()) << n;
        EXPECT_LE(box->frameGeometry().width(), screen.width()) << n;
        auto* list = box->findChild<QTreeWidget*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), n);
        // A scroll bar maximum above 0 means there is something to scroll: expected false for 3
        // lines, true for 300 and 2000.
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, n > 16) << n;
        EXPECT_GE(list->viewport()->height(), 3 * list->fontMetrics().height()) << "a few lines show at least";
        QTest::keyClick(box, Qt::Key_Return);  // OK
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000)) << n;
        // Waited for separately from the callback: openBox finds a box by its type, so one still
        // hanging on the window could be returned in the next round in place of the new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<MessageListBox*>(); }, 5000)) << "gone once closed";
    }
}

TEST(MessageListBox, ALongLineIsElidedOnScreenAndCopiedWhole)
{
    QWidget window;
    window.show();
    // Over 100,000 characters, far wider than a screen, so a box that sized itself to its text
    // would fail the width check below.
    const QString longLine = QStringLiteral("/m/") + QString(100000, QLatin1Char('a')) + QStringLiteral(".mp3: Could not be read");
    const QStringList lines{QStringLiteral("first.mp3: Not a regular file"), longLine, QStringLiteral("last.wav: Stopped")};
    MessageListBox* box = openBox(window, QStringLiteral("3 of the files did not reach the player:"), lines);
    ASSERT_NE(box, nullptr);
    EXPECT_LE(box->frameGeometry().width(), window.screen()->availableGeometry().width());
    auto* list = box->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "elided, not scrolled";
    EXPECT_LE(list->visualItemRect(list->topLevelItem(1)).width(), list->viewport()->width());

    // Ctrl+A, Ctrl+C on the list: every line, whole.
    list->setFocus();
    // Emptied first, so that what is compared below can only have come from this copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Compared without waiting: the copy has to be done by the time the key click returns.
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join('\n'));

    // A click on the long line, then Copy from the list's menu: that line alone, whole.
    QApplication::clipboard()->clear();
    // In viewport coordinates, as the click and the menu event below both expect. The plain click
    // has to replace the selection left by Ctrl+A, or Copy would bring all three lines.
    const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Queued before the menu is opened, because a menu that runs its own event loop would hold up
    // sendEvent below; the timer still fires inside that loop. The ASSERT leaves just this lambda,
    // and the test then goes on to its wait for the clipboard.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Copy"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    // Carries the position twice, local to the viewport and on the screen. sendEvent delivers it
    // before returning, so an event on the stack is enough.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::clipboard()->text() == longLine; }, 5000));
    box->close();
}

// What a screen reader gets: the text without the invisible direction marks put round file
// names, every other character kept; a box's lines are read so.
TEST(SpokenText, DropsOnlyTheInvisibleDirectionMarks)
{
    // In order: isolates round a file name, a run of the other direction marks, text that must
    // come through unchanged, and an empty string. The third holds right-to-left letters and a
    // zero-width joiner, which is invisible but no direction mark.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\u2068a.mp3\u2069: Player is full"), QStringLiteral("a.mp3: Player is full")},
        {QStringLiteral("\u200e\u200f\u061c\u202a\u202b\u202c\u202d\u202e\u2066\u2067x"), QStringLiteral("x")},
        {QStringLiteral("\u05e9\u05d9\u05e8.mp3 \u00e9\u200d\U0001F3B5"), QStringLiteral("\u05e9\u05d9\u05e8.mp3 \u00e9\u200d\U0001F3B5")},
        {QString(), QString()},
    };
    for (const auto& [text, spoken] : cases)
        EXPECT_EQ(SpokenText(text), spoken) << text.toStdString();

    QWidget window;
    window.show();
    MessageListBox* box = openBox(window, QStringLiteral("1 file did not reach the player:"),
                                  {QStringLiteral("\u2068a.mp3\u2069: Player is full")});
    ASSERT_NE(box, nullptr);
    auto* list = box->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list);
    QStringList lines;
    // Children with other names are passed over, so the result does not depend on what else the
    // tree exposes. The text searched for stands after the marks, so a name that still had them
    // would be collected too and fail the comparison below.
    for (int i = 0; i < tree->childCount(); ++i) {
        if (tree->child(i)->text(QAccessible::Name).contains(QStringLiteral("Player is full")))
            lines.append(tree->child(i)->text(QAccessible::Name));
    }
    EXPECT_EQ(lines, QStringList{QStringLiteral("a.mp3: Player is full")});
    box->close();
}
