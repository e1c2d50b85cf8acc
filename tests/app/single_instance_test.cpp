// The single-instance hand-over: one running instance per key, a later start hands its
// files over and waits for the reply; anything that is not a hand-over is ignored.
#include "app/HandOverServer.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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
    QCoreApplication::processEvents();  // the files arrive through the event loop
    ASSERT_EQ(received.size(), 1);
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
    QCoreApplication::processEvents();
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

TEST(SingleInstance, FrameFromQDataStreamDecodes)
{
    // The body is what QDataStream writes, so frames from earlier builds still decode.
    const QStringList paths = {"/music/a b.mp3", QStringLiteral("/m/\u00e9t\u00e9 \U0001F3B5.ogg")};
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(handover::Message) << paths;
    }
    QByteArray frame = QByteArrayLiteral("TWHO\x01");
    frame.append(char(0)).append(char(0)).append(char(body.size() >> 8)).append(char(body.size() & 0xff));
    frame.append(body);
    EXPECT_EQ(frame, handover::encode(paths));
    const handover::Decoded decoded = handover::Decode(frame);
    EXPECT_EQ(decoded.status, handover::Status::Frame);
    EXPECT_EQ(decoded.files, paths);
}

TEST(SingleInstance, FrameWithAPathThatCannotBeTakenIsRefusedWhole)
{
    const struct {
        QStringList files;
        const char* why;
    } cases[] = {
        {{QStringLiteral("/music"), QString::fromUtf16(u"/tmp/a\0b", 8)}, "path 2 of 2 is a path with a NUL character"},
        {{QString::fromUtf16(u"\0", 1)}, "path 1 of 1 is a path with a NUL character"},
        {{QString()}, "path 1 of 1 is an empty path"},
        {{QStringLiteral("")}, "path 1 of 1 is an empty path"},
        {{QStringLiteral("/ok"), QStringLiteral("music/a.mp3")}, "path 2 of 2 is a relative path"},
    };
    for (const auto& c : cases) {
        const handover::Decoded decoded = handover::Decode(handover::encode(c.files));
        EXPECT_EQ(decoded.status, handover::Status::Refused) << c.why;
        EXPECT_EQ(decoded.why, QString::fromLatin1(c.why));
        EXPECT_TRUE(decoded.files.isEmpty()) << c.why;
    }
}

TEST(SingleInstance, ForgedCountsAndLengthsAreInvalid)
{
    const auto frameOf = [](const QByteArray& body) {
        QByteArray frame = QByteArrayLiteral("TWHO\x01");
        frame.append(char(0)).append(char(0)).append(char(body.size() >> 8)).append(char(body.size() & 0xff));
        return frame + body;
    };
    const QByteArray message("\0\0\x04\0", 4);
    const QByteArray cases[] = {
        message + QByteArray("\xff\xff\xff\xf0", 4),                        // billions of paths, none there
        message + QByteArray("\0\0\0\x01\x7f\xff\xff\xfe", 8),              // a path longer than the frame
        message + QByteArray("\0\0\0\x01\0\0\0\x03/a\0", 11),              // an odd byte length
        message + QByteArray("\0\0\0\x01\0\0\0\x02\0/", 10) + "junk",      // bytes after the list
        message,                                                           // no list
    };
    for (const QByteArray& body : cases)
        EXPECT_EQ(handover::Decode(frameOf(body)).status, handover::Status::Invalid) << body.toHex().constData();
    // The same layout with a real path decodes.
    EXPECT_EQ(handover::Decode(frameOf(message + QByteArray("\0\0\0\x01\0\0\0\x02\0/", 10))).status,
              handover::Status::Frame);
}

TEST(SingleInstance, RefusedHandOverIsAnsweredAndTheInstanceGoesOn)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    QList<QStringList> received;
    QStringList refusals;
    QObject::connect(&first, &SingleInstance::handOver, [&](const QStringList& files) { received.append(files); });
    QObject::connect(&first, &SingleInstance::handOverRefused, [&](const QString& why) { refusals.append(why); });

    // A raw frame gets the refusal as its reply; a later start with such a path gives up
    // at once instead of trying again and again.
    QByteArray reply;
    whilePumping([&] {
        QLocalSocket s;
        s.connectToServer(first.SocketPath());
        if (!s.waitForConnected(2000))
            return;
        s.write(handover::encode({QString::fromUtf16(u"/tmp\0/x", 7)}));
        s.waitForBytesWritten(2000);
        while (s.waitForReadyRead(2000))
            reply += s.readAll();
    });
    EXPECT_EQ(reply, handover::Refused);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    QElapsedTimer clock;
    clock.start();
    whilePumping([&] { outcome = SingleInstance(key).Start({QString()}, 10000); });
    EXPECT_EQ(outcome, SingleInstance::Outcome::Refused);
    EXPECT_LT(clock.elapsed(), 5000);

    whilePumping([&] { outcome = SingleInstance(key).Start({"/m/a.mp3"}); });
    EXPECT_EQ(outcome, SingleInstance::Outcome::HandedOver);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QList<QStringList>({{"/m/a.mp3"}}));
    EXPECT_EQ(refusals, QStringList({"path 1 of 1 is a path with a NUL character", "path 1 of 1 is an empty path"}));
}

TEST(SingleInstance, EjectFrameAndItsAnswerDecodeStrictly)
{
    const handover::Decoded eject = handover::Decode(handover::encodeEject());
    EXPECT_EQ(eject.status, handover::Status::Frame);
    EXPECT_EQ(eject.kind, handover::Kind::Eject);
    EXPECT_EQ(handover::Decode(handover::encode({"/a"})).kind, handover::Kind::Files);
    QStringList files;
    bool needMore = false;
    EXPECT_FALSE(handover::decode(handover::encodeEject(), files, needMore));  // no files to take
    // A removal request that names paths, or carries anything after its count, is no frame.
    QByteArray withPath = handover::encode({"/a"});
    withPath[12] = char(0x01);  // message 1024 -> 1025
    EXPECT_EQ(handover::Decode(withPath).status, handover::Status::Invalid);

    // The answer: whole, cut short, or broken.
    const QByteArray answer = handover::encodeEjectReply(handover::EjectResult::Refused, QStringLiteral("busy \u00e9"));
    const handover::DecodedEjectReply whole = handover::DecodeEjectReply(answer);
    EXPECT_EQ(whole.status, handover::Status::Frame);
    EXPECT_EQ(whole.result, handover::EjectResult::Refused);
    EXPECT_EQ(whole.text, QStringLiteral("busy \u00e9"));
    struct Case {
        QByteArray bytes;
        handover::Status status;
    } cases[] = {
        {answer.left(3), handover::Status::NeedMore},
        {answer.left(answer.size() - 1), handover::Status::NeedMore},
        {answer + "x", handover::Status::Invalid},
        {QByteArray("TWRM\x07", 5), handover::Status::Invalid},                      // no such result
        {QByteArray("TWRM\x00\x7f\xff\xff\xff", 9), handover::Status::Invalid},  // longer than allowed
        {handover::Reply, handover::Status::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handover::DecodeEjectReply(c.bytes).status, c.status) << c.bytes.toHex().constData();
    // A text over the limit is cut between characters.
    const QString longText(handover::MaxEjectText, QChar(0x00e9));
    const QString cut = handover::DecodeEjectReply(handover::encodeEjectReply(handover::EjectResult::Removed, longText)).text;
    EXPECT_EQ(cut, QString(handover::MaxEjectText / 2, QChar(0x00e9)));
}

TEST(SingleInstance, EjectWaitsForTheAnswerBeyondTheFrameTimeLimit)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    // The instance answers both requests together, later than a frame may take to arrive.
    std::vector<quint64> tickets;
    QObject::connect(&first, &SingleInstance::ejectRequested, [&](quint64 ticket) {
        tickets.push_back(ticket);
        if (tickets.size() == 2)
            QTimer::singleShot(HandOverServer::IdleTimeoutMs + 500, [&] {
                for (quint64 t : tickets)
                    first.AnswerEject(t, handover::EjectResult::Removed, QStringLiteral("gone"));
            });
    });
    struct Asked {
        SingleInstance::EjectOutcome outcome = SingleInstance::EjectOutcome::Failed;
        handover::EjectResult result = handover::EjectResult::Refused;
        QString text;
    } asked[2];
    whilePumping([&] {
        std::thread other([&] { asked[1].outcome = SingleInstance(key).Eject(asked[1].result, asked[1].text); });
        asked[0].outcome = SingleInstance(key).Eject(asked[0].result, asked[0].text);
        other.join();
    });
    for (const Asked& a : asked) {
        EXPECT_EQ(a.outcome, SingleInstance::EjectOutcome::Answered);
        EXPECT_EQ(a.result, handover::EjectResult::Removed);
        EXPECT_EQ(a.text, QStringLiteral("gone"));
    }
    EXPECT_EQ(tickets.size(), 2u);

    // Nobody to ask.
    handover::EjectResult result = handover::EjectResult::Removed;
    QString text;
    EXPECT_EQ(SingleInstance(uniqueKey()).Eject(result, text), SingleInstance::EjectOutcome::NotRunning);
}

TEST(SingleInstance, KeyIsPerUserAndDisplay)
{
    const QString key = SingleInstance::DefaultKey();
    EXPECT_TRUE(key.startsWith(QStringLiteral("tvornicform-%1-").arg(::getuid())));
    EXPECT_FALSE(key.contains(QLatin1Char('/')));
}

// What "--eject" without a display goes by: the running instances of this user, on
// whatever display, and only while they run.
TEST(SingleInstance, RunningKeysAreTheLiveInstancesOnAnyDisplay)
{
    const QString prefix = QStringLiteral("tvornicform-%1-").arg(::getuid());
    EXPECT_EQ(SingleInstance::RunningKeys(), QStringList{});
    auto first = std::make_unique<SingleInstance>(prefix + QStringLiteral("_7"));
    ASSERT_EQ(first->Start({}), SingleInstance::Outcome::Primary);
    EXPECT_EQ(SingleInstance::RunningKeys(), QStringList{prefix + QStringLiteral("_7")});
    EXPECT_EQ(SingleInstance::DisplayOfKey(prefix + QStringLiteral("_7")), QStringLiteral("_7"));
    {
        SingleInstance second(prefix + QStringLiteral("wayland-0"));
        ASSERT_EQ(second.Start({}), SingleInstance::Outcome::Primary);
        EXPECT_EQ(SingleInstance::RunningKeys(),
                  (QStringList{prefix + QStringLiteral("_7"), prefix + QStringLiteral("wayland-0")}));
    }
    // Another user's or another program's lock in the folder is no instance of ours.
    QLockFile foreign(PrivateRuntimeFolder() + QStringLiteral("/tvornicform-99999-_1.lock"));
    ASSERT_TRUE(foreign.tryLock(0));
    EXPECT_EQ(SingleInstance::RunningKeys(), QStringList{prefix + QStringLiteral("_7")});
    first.reset();
    EXPECT_EQ(SingleInstance::RunningKeys(), QStringList{});
}

namespace {
SingleInstance::Outcome handOverFromAnotherThread(const QString& key, const QStringList& files,
                                                  int patienceMs = 15000)
{
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    std::thread t([&] { outcome = SingleInstance(key).Start(files, patienceMs); });
    t.join();
    return outcome;
}

// Waits, pumping events, until 'done' holds or two seconds pass.
template <class F>
bool pumpUntil(F done, int ms = 2000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

std::unique_ptr<QLocalSocket> connectTo(const QString& path)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(2000))
        return nullptr;
    return socket;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
}  // namespace

// The window's thread is busy (here asleep, pumping nothing): a later start is answered at
// once all the same, and the files reach the window once it is free again.
TEST(SingleInstance, BusyInstanceStillAnswersAtOnce)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    QList<QStringList> received;
    QObject::connect(&first, &SingleInstance::handOver, [&](const QStringList& f) { received.append(f); });

    std::atomic<bool> done{false};
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    std::thread later([&] {
        outcome = SingleInstance(key).Start({"/m/a.mp3"}, 10000);
        done = true;
    });
    QDeadlineTimer busy(3000);
    while (!done && !busy.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(done.load()) << "no answer while the window's thread was busy";
    later.join();
    EXPECT_EQ(outcome, SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(pumpUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QStringList>({{"/m/a.mp3"}}));
}

// While the lock's holder lives, a later start waits for it (and says so) rather than
// becoming a second instance; once the holder is gone, a start runs.
TEST(SingleInstance, LaterStartNeverRunsBesideALiveInstance)
{
    const QString key = uniqueKey();
    const QString path = SingleInstance(key).SocketPath();
    QLockFile held(path + QStringLiteral(".lock"));  // held by this live process, which never listens
    ASSERT_TRUE(held.tryLock(0));
    testing::internal::CaptureStderr();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SingleInstance(key).Start({"/m/a.mp3"}, 4000), SingleInstance::Outcome::Failed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_NE(err.find("Tunewell is busy; waiting for it to take the files..."), std::string::npos) << err;
    held.unlock();
    SingleInstance next(key);
    EXPECT_EQ(next.Start({}), SingleInstance::Outcome::Primary);
}

// A running instance that is ending lets go of its lock and socket first: while it is still
// alive, a later start becomes the running instance instead of handing its files to it.
TEST(SingleInstance, ReleasedInstanceLetsALaterStartRunWhileItStillLives)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    first.Release();
    EXPECT_FALSE(QFileInfo::exists(first.SocketPath())) << "the socket is gone";
    SingleInstance next(key);
    EXPECT_EQ(next.Start({"/m/a.mp3"}, 4000), SingleInstance::Outcome::Primary);
    EXPECT_TRUE(next.Listening());
}

// A holder that takes the files and then dies closes its socket a moment before it counts
// as ended, and its lock comes free later still: the start that gave it the files must
// fail then, never become the instance that runs them a second time.
TEST(SingleInstance, AStartWhoseFilesWentToAHolderThatDiedNeverRunsThem)
{
    const QString key = uniqueKey();
    const QString path = SingleInstance(key).SocketPath();
    QLockFile held(path + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer::removeServer(path);
    QLocalServer server;
    ASSERT_TRUE(server.listen(path));
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
            // The frame is in: the "holder" dies without a word, its lock freed a bit later.
            socket->abort();
            server.close();
            QTimer::singleShot(300, [&] { held.unlock(); });
        });
    });
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Primary;
    testing::internal::CaptureStderr();
    whilePumping([&] { outcome = SingleInstance(key).Start({"/m/a.mp3"}, 5000); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome, SingleInstance::Outcome::Failed);
}

// Idle connections beyond the cap are told "busy" and closed, idle ones within it are
// dropped after the time-out, and a real hand-over gets through all the same.
TEST(HandOverServer, ManyIdleConnectionsNeitherStopNorBlockTheServer)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 200; ++i)
        if (auto s = connectTo(first.SocketPath()))
            idle.push_back(std::move(s));
    ASSERT_EQ(idle.size(), 200u);
    int refused = 0;
    for (auto& s : idle) {
        if (s->state() == QLocalSocket::ConnectedState && !s->waitForDisconnected(200))
            continue;
        ++refused;
        EXPECT_TRUE(s->readAll().startsWith(handover::Busy));
    }
    EXPECT_EQ(refused, 200 - HandOverServer::MaxConnections);
    EXPECT_TRUE(QFile::exists(first.SocketPath()));

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(handOverFromAnotherThread(key, {"/m/b.ogg"}), SingleInstance::Outcome::HandedOver);
    EXPECT_LT(clock.elapsed(), HandOverServer::IdleTimeoutMs + 3000);
    for (auto& s : idle)
        EXPECT_TRUE(s->state() != QLocalSocket::ConnectedState || s->waitForDisconnected(100))
            << "an idle connection was kept";
}

// A frame that never completes is dropped after the time-out; bytes held for unfinished
// frames are capped, so a crowd of half-sent frames is turned away at once.
TEST(HandOverServer, PartialFramesTimeOutAndTheirBytesAreCapped)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);

    QByteArray header = QByteArrayLiteral("TWHO\x01");
    header.append("\x00\x30\x00\x00", 4);  // 3 MiB announced
    auto slow = connectTo(first.SocketPath());
    ASSERT_TRUE(slow);
    slow->write(header + QByteArray(100, 'x'));
    slow->waitForBytesWritten(1000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(slow->waitForDisconnected(HandOverServer::IdleTimeoutMs + 3000));
    EXPECT_GE(clock.elapsed(), HandOverServer::IdleTimeoutMs - 1000);

    std::vector<std::unique_ptr<QLocalSocket>> crowd;
    const QByteArray MiB(1024 * 1024, 'y');
    for (int i = 0; i < HandOverServer::MaxConnections; ++i) {
        auto s = connectTo(first.SocketPath());
        ASSERT_TRUE(s);
        s->write(header + MiB);
        QDeadlineTimer sent(3000);
        while (s->bytesToWrite() > 0 && s->state() == QLocalSocket::ConnectedState && !sent.hasExpired())
            s->waitForBytesWritten(100);
        crowd.push_back(std::move(s));
    }
    const int fit = int(HandOverServer::MaxBuffered / (MiB.size() + header.size()));
    const int expected = HandOverServer::MaxConnections - fit;
    auto countDropped = [&] {
        int n = 0;
        for (auto& s : crowd)
            if (s->state() != QLocalSocket::ConnectedState || s->waitForDisconnected(10))
                ++n;
        return n;
    };
    // The server thread reads at its own pace on a busy machine; well before the 5 s
    // frame limit would drop the rest too.
    QDeadlineTimer settle(4000);
    int dropped = countDropped();
    while (dropped < expected && !settle.hasExpired()) {
        QThread::msleep(50);
        dropped = countDropped();
    }
    EXPECT_EQ(dropped, expected);
}

// A failed accept (no file descriptors left) closes a QLocalServer and removes its socket
// file; the instance listens again and answers the next start.
TEST(HandOverServer, ListensAgainAfterAFailedAccept)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Primary);
    const QByteArray path = QFile::encodeName(first.SocketPath());

    // Client sockets first, then every descriptor used up, then the connects: the server's
    // accept is what fails.
    std::vector<int> clients, filler;
    for (int i = 0; i < 3; ++i)
        clients.push_back(::socket(AF_UNIX, SOCK_STREAM, 0));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        filler.push_back(fd);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()) + 1);
    for (int fd : clients)
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    QThread::msleep(300);
    for (int fd : filler)
        ::close(fd);
    for (int fd : clients)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);

    EXPECT_EQ(handOverFromAnotherThread(key, {"/m/c.mp3"}, 5000), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(QFile::exists(first.SocketPath()));
}

// The lock and the socket live only in a private folder: the runtime folder when it is
// the user's own and closed to others, else one made under the cache folder.
TEST(PrivateRuntimeFolder, OnlyAFolderNobodyElseCanUse)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString dir = QDir(base.path()).canonicalPath();
    const auto mk = [&](const QString& name, int mode) {
        const QString p = dir + QLatin1Char('/') + name;
        QDir().mkpath(p);
        ::chmod(QFile::encodeName(p).constData(), mode_t(mode));
        return p;
    };
    const QString cache = mk("cache", 0700);
    const QString fallback = cache + QStringLiteral("/tunewell/run");
    const QString own = mk("own", 0700);
    const QString open = mk("open", 0755);
    const QString link = dir + QStringLiteral("/link");
    ASSERT_EQ(::symlink(QFile::encodeName(own).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray cacheBytes = QFile::encodeName(cache);
    const ScopedEnv cacheHome("XDG_CACHE_HOME", &cacheBytes);

    const struct {
        const char* name;
        std::optional<QString> runtime;
        QString expected;
    } cases[] = {
        {"private runtime folder", own, own},
        {"runtime folder others can read", open, fallback},
        {"runtime folder is a symbolic link", link, fallback},
        {"no runtime folder", std::nullopt, fallback},
        {"runtime folder that does not exist", dir + QStringLiteral("/none"), fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray value = c.runtime ? QFile::encodeName(*c.runtime) : QByteArray();
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime ? &value : nullptr);
        EXPECT_EQ(PrivateRuntimeFolder(), c.expected);
    }
    EXPECT_EQ(modeOf(fallback), 0700);

    {
        SCOPED_TRACE("an own fallback folder left open is closed again");
        ::chmod(QFile::encodeName(fallback).constData(), 0777);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(PrivateRuntimeFolder(), fallback);
        EXPECT_EQ(modeOf(fallback), 0700);
    }
    {
        SCOPED_TRACE("a cache folder in a folder anyone can write is refused");
        const QString shared = mk("shared", 0777);
        const QByteArray sharedCache = QFile::encodeName(shared + QStringLiteral("/cache"));
        const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        const ScopedEnv cacheThere("XDG_CACHE_HOME", &sharedCache);
        QString why;
        EXPECT_EQ(PrivateRuntimeFolder(&why), QString());
        EXPECT_TRUE(why.contains(QStringLiteral("other users"))) << why.toStdString();
        // No folder, no lock: the program runs, reachable by nobody.
        SingleInstance alone(uniqueKey());
        EXPECT_EQ(alone.Start({}), SingleInstance::Outcome::Primary);
        EXPECT_FALSE(alone.Listening());
    }
    if (::getuid() == 0) {
        SCOPED_TRACE("a runtime folder of another user");
        const QString foreign = mk("foreign", 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        const QByteArray value = QFile::encodeName(foreign);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", &value);
        EXPECT_EQ(PrivateRuntimeFolder(), fallback);
    }
}
