#include "app/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {
const QByteArray Magic = QByteArrayLiteral("TWHO");
const QByteArray Reply = QByteArrayLiteral("TWOK");
constexpr char Version = 1;
constexpr int HeaderSize = 4 + 1 + 4;

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// Only processes of this user may hand over.
bool peerIsSameUser(QLocalSocket* socket)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}
}  // namespace

QByteArray handover::encode(const QStringList& files)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(Message) << files;
    }
    QByteArray frame = Magic;
    frame.append(Version);
    char len[4];
    qToBigEndian<quint32>(quint32(body.size()), len);
    frame.append(len, 4);
    frame.append(body);
    return frame;
}

bool handover::decode(const QByteArray& bytes, QStringList& files, bool& needMore)
{
    needMore = false;
    files.clear();
    const qsizetype prefix = qMin<qsizetype>(bytes.size(), 4);
    if (bytes.left(prefix) != Magic.left(prefix))
        return false;
    if (bytes.size() < HeaderSize) {
        needMore = bytes.size() < 5 || bytes.at(4) == Version;
        return false;
    }
    if (bytes.at(4) != Version)
        return false;
    const quint32 len = qFromBigEndian<quint32>(bytes.constData() + 5);
    if (len > quint32(MaxFrame - HeaderSize))
        return false;
    if (bytes.size() < HeaderSize + qsizetype(len)) {
        needMore = true;
        return false;
    }
    if (bytes.size() > HeaderSize + qsizetype(len))
        return false;
    QDataStream in(bytes.mid(HeaderSize));
    in.setVersion(QDataStream::Qt_6_0);
    quint32 message = 0;
    in >> message >> files;
    if (in.status() != QDataStream::Ok || message != Message || !in.atEnd()) {
        files.clear();
        return false;
    }
    return true;
}

QString SingleInstance::DefaultKey()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("nodisplay");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("tvornicform-%1-%2").arg(::getuid()).arg(display);
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
    , m_socketPath(runtimeFolder() + QLatin1Char('/') + key)
    , m_lock(std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock")))
{
    m_lock->setStaleLockTime(0);  // stale only when the holder process is gone
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Outcome SingleInstance::Start(const QStringList& files, int handoverTimeoutMs)
{
    if (m_lock->tryLock(0))
        return listen() ? Outcome::Primary : Outcome::Failed;
    // Another process holds the lock: it is running or about to listen.
    if (sendHandOver(files, handoverTimeoutMs))
        return Outcome::HandedOver;
    return Outcome::Failed;
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);  // a socket left by a crash
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::sendHandOver(const QStringList& files, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const QByteArray frame = handover::encode(files);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(frame);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            QByteArray reply;
            while (reply.size() < Reply.size()
                   && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                reply += socket.readAll();
            return reply.startsWith(Reply);
        }
        // The running instance may still be starting: try again shortly.
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("tw_buffer").toByteArray();
    buffer += socket->readAll();
    QStringList files;
    bool needMore = false;
    if (handover::decode(buffer, files, needMore)) {
        socket->setProperty("tw_buffer", QByteArray());
        emit handOver(files);
        socket->write(Reply);
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    if (needMore && buffer.size() < handover::MaxFrame) {
        socket->setProperty("tw_buffer", buffer);
        return;
    }
    socket->abort();  // not a hand-over: ignored
}
