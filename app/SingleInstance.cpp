#include "app/SingleInstance.h"
#include "core/QueuedCall.h"

#include "app/HandOverServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A later start says it is waiting once it has waited this long.
constexpr int NoticeAfterMs = 3000;

// Every key of this user's starts with this; the display follows.
QString keyPrefix() { return QStringLiteral("tvornicform-%1-").arg(::getuid()); }

// 'path' is a real folder of this user's that nobody else may use at all.
bool isPrivateFolder(const QByteArray& path, QString* why)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        *why = QCoreApplication::translate("SingleInstance", "%1 cannot be read").arg(QFile::decodeName(path));
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *why = QCoreApplication::translate("SingleInstance", "%1 is not a folder").arg(QFile::decodeName(path));
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *why = QCoreApplication::translate("SingleInstance", "%1 belongs to another user").arg(QFile::decodeName(path));
        return false;
    }
    if (st.st_mode & 077) {
        *why = QCoreApplication::translate("SingleInstance", "%1 is open to other users").arg(QFile::decodeName(path));
        return false;
    }
    return true;
}

// No other user can replace 'path' (a real, absolute path) or any folder above it: each
// belongs to this user or to root and is writable by nobody else, unless it is sticky.
bool safeAncestors(QByteArray path, QString* why)
{
    for (;;) {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) {
            *why = QCoreApplication::translate("SingleInstance", "%1 cannot be read").arg(QFile::decodeName(path));
            return false;
        }
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX);
        if ((st.st_uid != ::getuid() && st.st_uid != 0) || othersWrite) {
            *why = QCoreApplication::translate("SingleInstance", "%1 can be changed by other users").arg(QFile::decodeName(path));
            return false;
        }
        if (path == "/")
            return true;
        const qsizetype slash = path.lastIndexOf('/');
        path = slash <= 0 ? QByteArray("/") : path.left(slash);
    }
}

// 'folder' (absolute) as a safe, private folder: its real path, or empty.
QString checkedFolder(const QString& folder, QString* why)
{
    const QByteArray raw = QFile::encodeName(QDir::cleanPath(folder));
    const qsizetype slash = raw.lastIndexOf('/');
    if (!raw.startsWith('/') || slash < 0 || raw == "/") {
        *why = QCoreApplication::translate("SingleInstance", "%1 is not an absolute folder").arg(folder);
        return {};
    }
    const QByteArray parent = slash == 0 ? QByteArray("/") : raw.left(slash);
    char* real = ::realpath(parent.constData(), nullptr);
    if (!real) {
        *why = QCoreApplication::translate("SingleInstance", "%1 cannot be read").arg(QFile::decodeName(parent));
        return {};
    }
    QByteArray resolved(real);
    std::free(real);
    if (!safeAncestors(resolved, why))
        return {};
    const QByteArray full = (resolved == "/" ? QByteArray() : resolved) + raw.mid(slash);
    if (!isPrivateFolder(full, why))
        return {};
    return QFile::decodeName(full);
}

// Makes 'path' a folder of mode 0700 if it is missing; tightens one of ours to 0700.
void makePrivateFolder(const QString& path)
{
    const QByteArray raw = QFile::encodeName(path);
    if (::mkdir(raw.constData(), 0700) == 0)
        return;
    struct stat st {};
    if (::lstat(raw.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077))
        ::chmod(raw.constData(), 0700);
}
}  // namespace

QString PrivateRuntimeFolder(QString* why)
{
    QString reason;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString checked = checkedFolder(runtime, &reason);
        if (!checked.isEmpty())
            return checked;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!cache.startsWith(QLatin1Char('/')))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (!cache.startsWith(QLatin1Char('/'))) {
        if (why)
            *why = QCoreApplication::translate("SingleInstance", "no home folder");
        return {};
    }
    const QString own = cache + QStringLiteral("/tunewell");
    const QString run = own + QStringLiteral("/run");
    ::mkdir(QFile::encodeName(cache).constData(), 0700);  // usually there already
    makePrivateFolder(own);
    makePrivateFolder(run);
    const QString checked = checkedFolder(run, &reason);
    if (checked.isEmpty() && why)
        *why = reason;
    return checked;
}

QString SingleInstance::DefaultKey()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("nodisplay");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return keyPrefix() + display;
}

QString SingleInstance::DisplayOfKey(const QString& key)
{
    return key.startsWith(keyPrefix()) ? key.mid(keyPrefix().size()) : key;
}

QStringList SingleInstance::RunningKeys()
{
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    const QString suffix = QStringLiteral(".lock");
    QStringList keys;
    const QStringList locks = QDir(folder).entryList({keyPrefix() + QLatin1Char('*') + suffix},
                                                     QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : locks) {
        QLockFile lock(folder + QLatin1Char('/') + name);
        lock.setStaleLockTime(0);  // stale only when the holder process is gone
        if (lock.tryLock(0))
            lock.unlock();  // nobody holds it: no instance there
        else if (lock.error() == QLockFile::LockFailedError)
            keys.append(name.chopped(suffix.size()));
    }
    return keys;
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
{
    QString why;
    const QString folder = PrivateRuntimeFolder(&why);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(tr("Tunewell: no private folder for the single-instance lock (%1); running without it.")
                                    .arg(why)));
        return;
    }
    m_socketPath = folder + QLatin1Char('/') + key;
    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);  // stale only when the holder process is gone
}

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release()
{
    if (m_server) {
        m_server->deleteLater();  // on its own thread, which deletes it as it finishes
        m_server = nullptr;
    }
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        m_thread.reset();
    }
    m_lock.reset();  // unlocks
}

SingleInstance::Outcome SingleInstance::Start(const QStringList& files, int patienceMs)
{
    if (!m_lock)
        return Outcome::Primary;  // no safe place for a lock: nobody can hand over
    QElapsedTimer clock;
    clock.start();
    const QByteArray frame = handover::encode(files);
    // Set once the files went to a holder that then fell silent: it may have taken them,
    // so from then on this start never runs them itself.
    bool reached = false;
    for (;;) {
        if (m_lock->tryLock(0)) {
            if (reached) {
                m_lock->unlock();
                return Outcome::Failed;
            }
            if (!listen())
                std::fprintf(stderr, "%s\n",
                             qPrintable(tr("Tunewell: cannot listen on %1 yet; trying again.").arg(m_socketPath)));
            return Outcome::Primary;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // Not held by anyone, just unusable: no instance can be reached either.
            std::fprintf(stderr, "%s\n",
                         qPrintable(tr("Tunewell: cannot use the lock %1; running without it.").arg(m_lock->fileName())));
            return Outcome::Primary;
        }
        // Another process holds the lock: it runs, or is about to listen.
        const Attempt attempt = sendHandOver(frame, patienceMs, clock);
        if (attempt == Attempt::Answered)
            return Outcome::HandedOver;
        if (attempt == Attempt::Refused)
            return Outcome::Refused;  // sending it again would be refused again
        if (attempt == Attempt::NotTaken)
            return Outcome::NotTaken;
        // A holder killed while it had the files closes its socket a moment before it
        // counts as ended: it is asked again on each later round.
        reached = reached || attempt == Attempt::Lost;
        if (reached && !holderAlive())
            return Outcome::Failed;  // it may have taken the files: never run them twice
        if (patienceMs >= 0 && clock.elapsed() >= patienceMs)
            return Outcome::Failed;
        noteWaiting(clock);
        QThread::msleep(100);
    }
}

QString SingleInstance::OutcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Failed: return tr("Tunewell: the running instance ended without taking the files.");
    case Outcome::NotTaken: return tr("Tunewell: no player is attached; the files were not taken.");
    case Outcome::Refused: return tr("Tunewell: the running instance refused the files: a path it can never take.");
    case Outcome::Primary:
    case Outcome::HandedOver: break;
    }
    return {};
}

void SingleInstance::noteWaiting(const QElapsedTimer& clock)
{
    if (m_told || clock.elapsed() < NoticeAfterMs)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(tr("Tunewell is busy; waiting for it to take the files...")));
    m_told = true;
}

bool SingleInstance::holderAlive() const
{
    qint64 pid = 0;
    QString host, app;
    if (!m_lock->getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that has ended but is not yet reaped by its parent answers no more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.read(512);
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return false;
    }
    return true;
}

bool SingleInstance::listen()
{
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("handover"));
    m_server = new HandOverServer(m_socketPath);  // deleted on its thread (destructor)
    m_server->moveToThread(m_thread.get());
    // The server's signals come on its thread; each is handed to this object's thread with
    // QueueCall, whose order ThreadSanitizer sees (a queued connection's it does not). This
    // object outlives the server's thread (Release waits for it).
    connect(m_server, &HandOverServer::handedOver, m_server, [this](const QStringList& files) {
        QueueCall(this, [this, files] { emit handOver(files); });
    }, Qt::DirectConnection);
    connect(m_server, &HandOverServer::refused, m_server, [this](const QString& why) {
        QueueCall(this, [this, why] { emit handOverRefused(why); });
    }, Qt::DirectConnection);
    connect(m_server, &HandOverServer::filesToDecide, m_server, [this](quint64 ticket, const QStringList& files) {
        QueueCall(this, [this, ticket, files] { emit handOverToDecide(ticket, files); });
    }, Qt::DirectConnection);
    m_server->setTakingFiles(m_taking);
    connect(m_server, &HandOverServer::ejectRequested, m_server, [this](quint64 ticket) {
        QueueCall(this, [this, ticket] { emit ejectRequested(ticket); });
    }, Qt::DirectConnection);
    m_thread->start();
    // Started on its own thread, and waited for here.
    std::promise<bool> started;
    std::future<bool> listening = started.get_future();
    QueueCall(m_server, [server = m_server, &started] { started.set_value(server->start()); });
    return listening.get();
}

SingleInstance::Attempt SingleInstance::sendHandOver(const QByteArray& frame, int patienceMs,
                                                     const QElapsedTimer& clock)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000))
        return Attempt::NotReached;
    // While connected, wait as long as the holder lives (and patience lasts).
    const auto keepWaiting = [&] {
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        noteWaiting(clock);
        return holderAlive() && (patienceMs < 0 || clock.elapsed() < patienceMs);
    };
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(500) && !keepWaiting())
            return Attempt::Lost;
    }
    QByteArray reply;
    while (reply.size() < handover::Reply.size()) {
        if (socket.waitForReadyRead(500))
            reply += socket.readAll();
        else if (!keepWaiting())
            break;
    }
    reply += socket.readAll();
    switch (handover::DecodeReply(reply)) {
    case handover::HandOverReply::Taken: return Attempt::Answered;
    case handover::HandOverReply::Busy: return Attempt::NotReached;
    case handover::HandOverReply::Refused: return Attempt::Refused;
    case handover::HandOverReply::NotTaken: return Attempt::NotTaken;
    case handover::HandOverReply::NeedMore:
    case handover::HandOverReply::Invalid: break;
    }
    return Attempt::Lost;
}

void SingleInstance::AnswerFiles(quint64 ticket, bool taken)
{
    if (m_server)
        QueueCall(m_server, [server = m_server, ticket, taken] { server->answerFiles(ticket, taken); });
}

void SingleInstance::AnswerEject(quint64 ticket, handover::EjectResult result, const QString& text)
{
    if (!m_server)
        return;
    QueueCall(m_server, [server = m_server, ticket, result, text] { server->answerEject(ticket, int(result), text); });
}

SingleInstance::EjectOutcome SingleInstance::Eject(handover::EjectResult& result, QString& text)
{
    if (!m_lock)
        return EjectOutcome::NotRunning;  // no safe place for a lock: nobody listens
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock->tryLock(0)) {
            m_lock->unlock();
            return EjectOutcome::NotRunning;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            return EjectOutcome::NotRunning;
        const Attempt attempt = sendEject(result, text);
        if (attempt == Attempt::Answered)
            return EjectOutcome::Answered;
        if (attempt == Attempt::Refused) {
            // An instance that does not know the request (an older version) refuses it.
            result = handover::EjectResult::Refused;
            text = tr("the running Tunewell does not take removal requests");
            return EjectOutcome::Answered;
        }
        if (!holderAlive())
            return attempt == Attempt::Lost ? EjectOutcome::Failed : EjectOutcome::NotRunning;
        QThread::msleep(100);  // starting up, or too many connections: ask again
    }
}

SingleInstance::Attempt SingleInstance::sendEject(handover::EjectResult& result, QString& text)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000))
        return Attempt::NotReached;
    socket.write(handover::encodeEject());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(500) && (socket.state() != QLocalSocket::ConnectedState || !holderAlive()))
            return Attempt::Lost;
    }
    // The answer comes when the removal has ended: no time limit while the instance lives.
    QByteArray reply;
    for (;;) {
        if (reply.startsWith(handover::Busy))
            return Attempt::NotReached;
        if (reply.startsWith(handover::Refused) || reply.startsWith(handover::Reply))
            return Attempt::Refused;
        const handover::DecodedEjectReply decoded = handover::DecodeEjectReply(reply);
        if (decoded.status == handover::Status::Frame) {
            result = decoded.result;
            text = decoded.text;
            return Attempt::Answered;
        }
        if (decoded.status == handover::Status::Invalid && reply.size() >= 4)
            return Attempt::Lost;
        if (socket.waitForReadyRead(500)) {
            reply += socket.readAll();
            continue;
        }
        const QByteArray rest = socket.readAll();  // what came with the close
        if (!rest.isEmpty())
            reply += rest;
        else if (socket.state() != QLocalSocket::ConnectedState || !holderAlive())
            return Attempt::Lost;
    }
}
