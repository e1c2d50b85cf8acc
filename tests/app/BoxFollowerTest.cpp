// A box goes with its window: hidden while the window is hidden (the tray) or minimised,
// back in front of it when the window shows again; opened while the window is away, it
// waits for the window. A hidden box holds no input.
#include "app/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QMessageBox* boxOf(QWidget& window, const QString& text)
{
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

TEST(BoxFollower, ABoxGoesAndComesBackWithItsWindow)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Boxes boxes(&window);

    boxes.show(QStringLiteral("first"));
    QMessageBox* box = boxOf(window, QStringLiteral("first"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(QApplication::activeModalWidget(), box);

    // To the tray and back.
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 2000)) << "the box stayed without its window";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a hidden box still holds the input";
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 2000)) << "the box did not come back";
    EXPECT_EQ(QApplication::activeModalWidget(), box);

    // Minimised and back.
    window.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 2000));
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 2000));

    // Closed with a key: the window is free.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxOf(window, QStringLiteral("first")) == nullptr; }, 2000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Opened while the window is away: it waits, then shows modal to the window.
    window.hide();
    QCoreApplication::processEvents();
    boxes.show(QStringLiteral("later"));
    QMessageBox* later = boxOf(window, QStringLiteral("later"));
    ASSERT_NE(later, nullptr);
    QTest::qWait(100);
    EXPECT_FALSE(later->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->isVisible(); }, 2000));
    EXPECT_EQ(later->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), later);
    later->accept();
}
}  // namespace
