// The diagnostic log as an object: its prefixes, its console, and that each log keeps its
// own lines.
#include "core/DebugLog.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList consoleLines(const QPlainTextEdit& console)
{
    QStringList lines;
    for (QTextBlock b = console.document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}

TEST(DebugLog, PrefixesNestAndEachLineIsOneLine)
{
    DebugLog log;
    log.write(QStringLiteral("before"));
    {
        const DebugLogPrefix entry(log, QStringLiteral("[3] "));
        log.write(QStringLiteral("a\nb"));
        {
            const DebugLogPrefix runWide(log, QString());
            log.write(QStringLiteral("run-wide"));
        }
        log.write(QStringLiteral("again"));
        EXPECT_EQ(log.prefix(), QStringLiteral("[3] "));
    }
    log.write(QStringLiteral("after"));
    EXPECT_EQ(log.lines(), QStringList({"before", "[3] a\\nb", "run-wide", "[3] again", "after"}));
    EXPECT_TRUE(log.prefix().isEmpty());
}

// Lines written before the console exists, or while it is hidden, reach it once it is on
// screen, in the order written; clearing empties both.
TEST(DebugLog, EarlyAndHiddenLinesReachTheConsoleOnceShown)
{
    DebugLog log;
    log.write(QStringLiteral("early 1"));
    log.write(QStringLiteral("early 2"));
    QPlainTextEdit console;
    console.setPlainText(QStringLiteral("Debug Console"));
    log.setConsole(&console);
    log.write(QStringLiteral("hidden"));
    EXPECT_EQ(consoleLines(console), QStringList({"Debug Console"})) << "nothing laid out while hidden";
    EXPECT_EQ(log.lines(), QStringList({"Debug Console", "early 1", "early 2", "hidden"}));

    console.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    EXPECT_EQ(consoleLines(console), QStringList({"Debug Console", "early 1", "early 2", "hidden"}));
    log.write(QStringLiteral("shown"));
    EXPECT_EQ(consoleLines(console).last(), QStringLiteral("shown"));
    EXPECT_EQ(log.lines().size(), 5);

    log.clear();
    log.write(QStringLiteral("fresh"));
    EXPECT_EQ(consoleLines(console), QStringList({"fresh"}));
}

TEST(DebugLog, TwoLogsShareNothingAndOutliveTheirConsole)
{
    DebugLog first;
    DebugLog second;
    auto console = std::make_unique<QPlainTextEdit>();
    first.setConsole(console.get());
    {
        const DebugLogPrefix prefix(first, QStringLiteral("[1] "));
        first.write(QStringLiteral("one"));
        second.write(QStringLiteral("two"));
    }
    EXPECT_EQ(first.lines(), QStringList({"", "[1] one"}));  // an empty console is one empty block
    EXPECT_EQ(second.lines(), QStringList({"two"}));

    console.reset();  // the log lets go of it
    first.write(QStringLiteral("after"));
    EXPECT_EQ(first.lines(), QStringList({"[1] one", "after"}));
    second.clear();
    EXPECT_TRUE(second.lines().isEmpty());
    EXPECT_EQ(first.lines().size(), 2);
}

}  // namespace
