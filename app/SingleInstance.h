#pragma once
// One instance per user and display. A QLockFile decides which process is the running
// instance; it listens on a local socket (HandOverServer, on its own thread). Lock and
// socket live only in a folder that belongs to the user and that nobody else can write:
// the runtime folder when it passes that check, else a private folder under the user's
// cache folder. A later start connects, sends one framed hand-over message (number 1024,
// with any file paths it was given), waits for the reply and exits. It never becomes a
// second instance while the lock's holder is alive.
#include "app/HandOverFrame.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QElapsedTimer;
class QLockFile;
class QThread;
class HandOverServer;


// The folder for the lock and the socket, or empty when there is none safe to use (the
// reason then goes to 'why'). XDG_RUNTIME_DIR when it is a real folder (not a symbolic
// link) owned by the user with no rights for anyone else; otherwise "tunewell/run" under
// the cache folder (XDG_CACHE_HOME, else ~/.cache), created with mode 0700. Every folder
// above it must be owned by the user or root and be writable by nobody else, unless it
// is sticky (like /tmp).
QString PrivateRuntimeFolder(QString* why = nullptr);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // 'key' names the desktop session: by default "tvornicform" + user id + display.
    explicit SingleInstance(const QString& key = DefaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultKey();
    // The keys of this user's instances that run now, whatever display each is on
    // (DefaultKey() of each), sorted.
    static QStringList RunningKeys();
    // The display part of such a key (":1" reads "_1" there, as the key keeps it).
    static QString DisplayOfKey(const QString& key);
    QString SocketPath() const { return m_socketPath; }
    bool Listening() const { return m_server != nullptr; }

    enum class Outcome {
        Primary,     // this is the running instance (Listening(): it has a listener, which keeps trying to listen)
        HandedOver,  // the running instance took the files: exit 0
        Failed,      // the running instance died without answering, or patience ran out: exit non-zero
        Refused,     // the running instance refused the paths as they can never be taken: exit non-zero
        NotTaken,    // the running instance has no player attached and did not take the files: exit non-zero
    };
    // Becomes the running instance, or hands 'files' over to the one that runs. While the
    // lock's holder lives it waits for it (saying so on standard error after a few
    // seconds); 'patienceMs' >= 0 gives up after that long.
    Outcome Start(const QStringList& files, int patienceMs = -1);
    // What the user is told of an outcome that ends this start unsuccessfully (Failed,
    // Refused, NotTaken); empty for the others.
    static QString OutcomeText(Outcome outcome);
    // Whether the running instance takes files handed over: false while no player is
    // attached. Any thread; true until set.
    void SetTakingFiles(bool taking) { m_taking->store(taking); }

    // A removal request ("tunewell --eject") to the running instance. It waits as long as
    // that instance lives, since the removal waits for a transfer to end.
    enum class EjectOutcome {
        Answered,    // 'result' and 'text' hold the instance's answer
        NotRunning,  // no instance runs
        Failed,      // the instance ended without answering
    };
    EjectOutcome Eject(handover::EjectResult& result, QString& text);
    // Sends the running instance's answer to the request 'ticket' (any thread).
    void AnswerEject(quint64 ticket, handover::EjectResult result, const QString& text);
    // Tells the later start of handOverToDecide 'ticket' whether its files were taken (any thread).
    void AnswerFiles(quint64 ticket, bool taken);
    // Stops listening and lets the lock go, so that a later start becomes the running
    // instance at once (the program is ending). Nothing more is handed over here.
    void Release();

signals:
    // A later start asks for the player's safe removal: answer with AnswerEject(ticket).
    // Delivered on this object's thread.
    void ejectRequested(quint64 ticket);
    // A later start handed over. Delivered on this object's thread; the reply has been
    // sent by then, so a busy window never keeps a later start waiting.
    void handOver(const QStringList& files);
    // A later start's hand-over was refused (a path that can never be taken); 'why' says
    // which. Delivered on this object's thread.
    void handOverRefused(const QString& why);
    // A later start's files came while no player seemed attached (SetTakingFiles): take
    // them or not, and tell it with AnswerFiles(ticket). Delivered on this object's thread.
    void handOverToDecide(quint64 ticket, const QStringList& files);

private:
    bool listen();
    enum class Attempt { Answered, NotReached, Lost, Refused, NotTaken };
    Attempt sendHandOver(const QByteArray& frame, int patienceMs, const QElapsedTimer& clock);
    Attempt sendEject(handover::EjectResult& result, QString& text);
    bool holderAlive() const;
    // Tells the user once, on standard error, that this start is waiting.
    void noteWaiting(const QElapsedTimer& clock);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QThread> m_thread;
    HandOverServer* m_server = nullptr;  // lives on m_thread
    bool m_told = false;
    std::shared_ptr<std::atomic<bool>> m_taking = std::make_shared<std::atomic<bool>>(true);
};
