// The single-instance hand-over: one running instance per key, a later start hands its
// files over and waits for the reply; anything that is not a hand-over is ignored.
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
QString uniqueKey() { return QStringLiteral("tw-test-") + QUuid::createUuid().toString(QUuid::Id128); }

// Runs 'body' on another thread while this one keeps the event loop going.
template <class F>
void whilePumping(F body)
{
    std::atomic<bool> done{false};
    std::thread t([&] {
        body();
        done = true;
    });
    QDeadlineTimer deadline(15000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
}
}  // namespace

TEST(SingleInstance, LaterStartHandsOverAndWaitsForTheReply)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    QList<QStringList> received;
    QObject::connect(&first, &SingleInstance::handOver,
                     [&](const QStringList& files) { received.append(files); });

    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    whilePumping([&] {
        SingleInstance second(key);
        outcome = second.Start({"/music/a b.mp3", QStringLiteral("/m/\u00e9t\u00e9.ogg")});
    });
    EXPECT_EQ(outcome, SingleInstance::Outcome::HandedOver);
    ASSERT_EQ(received.size(), 1);  // handled before the reply was sent
    EXPECT_EQ(received[0], QStringList({"/music/a b.mp3", QStringLiteral("/m/\u00e9t\u00e9.ogg")}));
}

TEST(SingleInstance, RacingStartsGiveOneRunningInstance)
{
    const QString key = uniqueKey();
    std::atomic<int> primaries{0}, handedOver{0};
    // Two starts at the same moment: the lock decides; the loser waits for the winner
    // to listen and hands over. The winner's thread keeps its own event loop running.
    std::atomic<bool> stop{false};
    auto start = [&] {
        SingleInstance si(key);
        const auto outcome = si.Start({}, 5000);
        if (outcome == SingleInstance::Outcome::Primary) {
            ++primaries;
            QDeadlineTimer keep(3000);
            while (!stop && !keep.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } else if (outcome == SingleInstance::Outcome::HandedOver) {
            ++handedOver;
            stop = true;
        }
    };
    // QThread, not std::thread: the winner's server needs a thread with an event dispatcher.
    std::unique_ptr<QThread> a(QThread::create(start)), b(QThread::create(start));
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_EQ(primaries.load(), 1);
    EXPECT_EQ(handedOver.load(), 1);
}

TEST(SingleInstance, ForeignOrBrokenMessagesAreIgnored)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    int handled = 0;
    QObject::connect(&first, &SingleInstance::handOver, [&](const QStringList&) { ++handled; });

    QByteArray tooLong = QByteArrayLiteral("TWHO\x01");
    tooLong.append("\x7f\xff\xff\xff", 4);
    const QByteArray junk[] = {
        QByteArrayLiteral("hello"),
        QByteArrayLiteral("TWHO\x02\0\0\0\0"),  // unknown version
        tooLong,                                  // absurd length
        handover::encode({"x"}).replace(9, 4, QByteArray("\0\0\x03\xff", 4)),  // wrong message number
    };
    for (const QByteArray& bytes : junk) {
        whilePumping([&] {
            QLocalSocket s;
            s.connectToServer(first.SocketPath());
            if (!s.waitForConnected(2000))
                return;
            s.write(bytes);
            s.waitForBytesWritten(2000);
            s.waitForDisconnected(2000);
        });
    }
    EXPECT_EQ(handled, 0);

    // The instance still answers a real hand-over afterwards.
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    whilePumping([&] { outcome = SingleInstance(key).Start({}); });
    EXPECT_EQ(outcome, SingleInstance::Outcome::HandedOver);
    EXPECT_EQ(handled, 1);
}

TEST(SingleInstance, StaleSocketFromACrashIsReplaced)
{
    const QString key = uniqueKey();
    SingleInstance probe(key);
    {
        QFile stale(probe.SocketPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(probe.Start({}), SingleInstance::Outcome::Primary);
}

TEST(SingleInstance, FrameDecoding)
{
    QStringList files;
    bool needMore = false;
    const QByteArray good = handover::encode({"/a", "/b"});
    EXPECT_TRUE(handover::decode(good, files, needMore));
    EXPECT_EQ(files, QStringList({"/a", "/b"}));
    EXPECT_FALSE(handover::decode(good.left(7), files, needMore));
    EXPECT_TRUE(needMore);
    EXPECT_FALSE(handover::decode(good + "x", files, needMore));
    EXPECT_FALSE(needMore);
    EXPECT_FALSE(handover::decode("XXXX", files, needMore));
    EXPECT_FALSE(needMore);
    EXPECT_TRUE(handover::decode(handover::encode({}), files, needMore));
    EXPECT_TRUE(files.isEmpty());
}

TEST(SingleInstance, KeyIsPerUserAndDisplay)
{
    const QString key = SingleInstance::DefaultKey();
    EXPECT_TRUE(key.startsWith(QStringLiteral("tvornicform-%1-").arg(::getuid())));
    EXPECT_FALSE(key.contains(QLatin1Char('/')));
}
