#include "app/HandOverServer.h"

#include "app/HandOverFrame.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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

HandOverServer::HandOverServer(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath)
{
}

HandOverServer::~HandOverServer()
{
    if (m_server)
        m_server->close();
}

bool HandOverServer::start()
{
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setInterval(WatchIntervalMs);
        connect(m_watch, &QTimer::timeout, this, &HandOverServer::watch);
        m_watch->start();
    }
    return listen();
}

bool HandOverServer::listen()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    QLocalServer::removeServer(m_path);  // a socket file left by a crash or a failed server
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        return false;  // the watch tries again
    }
    connect(server, &QLocalServer::newConnection, this, &HandOverServer::accept);
    m_server = server;
    return true;
}

void HandOverServer::watch()
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_path);
    if (!m_server || !m_server->isListening() || ::lstat(path.constData(), &st) != 0
        || !S_ISSOCK(st.st_mode))
        listen();
}

void HandOverServer::accept()
{
    while (m_server) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        if (m_peers.size() >= MaxConnections || !peerIsSameUser(socket)) {
            if (m_peers.size() >= MaxConnections)
                socket->write(handover::Busy);  // a later start tries again
            socket->flush();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        // The whole frame within the time; a silent or dawdling peer is dropped.
        QTimer::singleShot(IdleTimeoutMs, socket, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
    // A failed accept closes the server: listen again at once.
    if (!m_server || !m_server->isListening())
        listen();
}

void HandOverServer::read(QLocalSocket* socket)
{
    const auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    QByteArray& buffer = it.value();
    const QByteArray bytes = socket->readAll();
    if (buffer.size() + bytes.size() > handover::MaxFrame || m_buffered + bytes.size() > MaxBuffered) {
        drop(socket);
        return;
    }
    buffer += bytes;
    m_buffered += bytes.size();
    const handover::Decoded decoded = handover::Decode(buffer);
    if (decoded.status == handover::Status::NeedMore)
        return;
    if (decoded.status == handover::Status::Invalid) {
        drop(socket);  // not a hand-over: ignored
        return;
    }
    m_buffered -= buffer.size();
    buffer.clear();
    if (decoded.status == handover::Status::Frame && decoded.kind == handover::Kind::Eject) {
        // The answer comes when the removal has ended, however long that takes.
        if (const quint64 ticket = park(socket, m_ejects))
            emit ejectRequested(ticket);
        return;
    }
    if (decoded.status == handover::Status::Frame && !decoded.files.isEmpty() && m_taking && !m_taking->load()) {
        // Seemingly no player: the window's thread decides (a player may have come a
        // moment ago), and answerFiles() replies. Kept like a removal request meanwhile.
        if (const quint64 ticket = park(socket, m_undecided))
            emit filesToDecide(ticket, decoded.files);
        return;
    }
    if (decoded.status == handover::Status::Frame) {
        emit handedOver(decoded.files);
        socket->write(handover::Reply);
    } else {
        emit refused(decoded.why);
        socket->write(handover::Refused);  // the sender gives up instead of trying again
    }
    socket->flush();
    socket->disconnectFromServer();
}

// Takes a connection out of the frame-reading ones and their time limit, to wait in
// 'waiting' for an answer from the window's thread; a requester that gives up is
// forgotten, while what it asked for goes on. 0 when too many wait already: the
// connection is told so and closed.
quint64 HandOverServer::park(QLocalSocket* socket, QHash<quint64, QLocalSocket*>& waiting)
{
    if (waiting.size() >= MaxConnections) {
        socket->write(handover::Busy);
        socket->flush();
        drop(socket);
        return 0;
    }
    m_peers.remove(socket);
    socket->disconnect(this);
    const quint64 ticket = ++m_lastTicket;
    waiting.insert(ticket, socket);
    connect(socket, &QLocalSocket::disconnected, this, [&waiting, ticket] {
        if (QLocalSocket* gone = waiting.take(ticket))
            gone->deleteLater();
    });
    return ticket;
}

void HandOverServer::drop(QLocalSocket* socket)
{
    const auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    m_buffered -= it.value().size();
    m_peers.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void HandOverServer::answerFiles(quint64 ticket, bool taken)
{
    QLocalSocket* socket = m_undecided.take(ticket);
    if (!socket)
        return;
    socket->disconnect(this);
    socket->write(taken ? handover::Reply : handover::NotTaken);
    socket->flush();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
}

void HandOverServer::answerEject(quint64 ticket, int result, const QString& text)
{
    QLocalSocket* socket = m_ejects.take(ticket);
    if (!socket)
        return;
    socket->disconnect(this);
    socket->write(handover::encodeEjectReply(handover::EjectResult(result), text));
    socket->flush();
    // Goes once what was written has left (disconnectFromServer waits for it).
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
}
