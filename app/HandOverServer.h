#pragma once
// The running instance's end of the hand-over: a local socket server that lives on its
// own thread, so a later start is answered at once even while the window's thread is
// busy (a long copy, a modal box). It takes complete, valid frames from processes of
// this user, passes their files on with handedOver() and replies; a whole frame with a
// path that can never be taken is refused as a whole (refused(), "TWNO"); everything else
// is dropped. It cannot be worn down: at most MaxConnections at a time (a further one is
// told "busy" and closed), a frame must arrive whole within IdleTimeoutMs, the bytes held
// for unfinished frames are capped, and the server listens again if it stops (a failed
// accept closes a QLocalServer for good) or its socket file goes away.
// While no player seems attached (setTakingFiles) a hand-over of files is passed on with
// filesToDecide() and answered by answerFiles(): "TWOK" when the window took them after
// all, "TWNT" when not, so the later start can say so and exit 1.
// A removal request is passed on with ejectRequested(); its connection is kept open (no
// time limit: a removal waits for a transfer to end) until answerEject() answers it.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

class HandOverServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 16;
    static constexpr int IdleTimeoutMs = 5000;
    static constexpr qsizetype MaxBuffered = 8 * 1024 * 1024;  // all unfinished frames together
    static constexpr int WatchIntervalMs = 500;

    explicit HandOverServer(const QString& socketPath, QObject* parent = nullptr);
    ~HandOverServer() override;

    // Listens on the socket path, replacing a socket file left by a crash. Call on the
    // thread the server lives on.
    Q_INVOKABLE bool start();
    Q_INVOKABLE int connectionCount() const { return int(m_peers.size()); }
    // Answers the removal request 'ticket' and closes its connection. Call on the
    // server's thread (a queued call from elsewhere).
    Q_INVOKABLE void answerEject(quint64 ticket, int result, const QString& text);
    // Answers the hand-over 'ticket' of filesToDecide: taken or not. Server's thread.
    Q_INVOKABLE void answerFiles(quint64 ticket, bool taken);
    // Whether files handed over are taken: read at each hand-over, written by the window's
    // thread. Without it they always are. Set before the server starts.
    void setTakingFiles(std::shared_ptr<const std::atomic<bool>> taking) { m_taking = std::move(taking); }

signals:
    // A valid hand-over arrived; emitted on the server's thread before the reply is sent.
    void handedOver(const QStringList& files);
    // A whole hand-over named a path that can never be taken; nothing of it was taken.
    void refused(const QString& why);
    // A valid hand-over of files arrived while no player seemed attached: answer with
    // answerFiles(ticket).
    void filesToDecide(quint64 ticket, const QStringList& files);
    // A later start asks for the player's safe removal; answer with answerEject(ticket).
    void ejectRequested(quint64 ticket);

private:
    bool listen();
    void watch();
    void accept();
    void read(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    quint64 park(QLocalSocket* socket, QHash<quint64, QLocalSocket*>& waiting);

    QString m_path;
    QLocalServer* m_server = nullptr;
    QTimer* m_watch = nullptr;
    QHash<QLocalSocket*, QByteArray> m_peers;  // open connections and their bytes so far
    qsizetype m_buffered = 0;
    QHash<quint64, QLocalSocket*> m_ejects;  // removal requests waiting for their answer
    quint64 m_lastTicket = 0;
    std::shared_ptr<const std::atomic<bool>> m_taking;
    QHash<quint64, QLocalSocket*> m_undecided;  // hand-overs the window's thread decides
};
