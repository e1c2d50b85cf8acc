#pragma once
// Safe removal of the volume behind a drive letter. It first flushes the volume's file
// system (syncfs, on a thread of its own, so a long write-back never freezes the window).
// For a mounted volume it then asks udisks2 on the system bus to unmount it and to power
// its drive off, or to detach the loop device behind it; every D-Bus call is asynchronous.
// A folder that is not a volume (a pinned folder) and a mount udisks2 does not manage are
// only flushed. One removal at a time; finished() tells how it ended.
#include <QObject>
#include <QString>

#include <functional>
#include <thread>

class QDBusMessage;

class SafeRemoval : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Removed,        // unmounted (and powered off or detached where that could be done)
        Written,        // flushed; there was nothing udisks2 could remove
        Busy,           // another program holds a file or folder on the volume
        NotAuthorized,  // the system refused the unmount to this user
        NoUdisks,       // no udisks2 on the system bus: flushed, but not unmounted
        NotWritten,     // the flush failed: nothing was unmounted
        Failed,         // anything else, after the flush; 'detail' says what
    };
    Q_ENUM(Result)

    explicit SafeRemoval(QObject* parent = nullptr);
    ~SafeRemoval() override;

    // Starts removing the volume mounted at 'mountPoint'; 'pinned' when it is a folder that
    // stands for a player rather than a mount of its own. False while one is under way.
    bool start(const QString& mountPoint, bool pinned);
    bool running() const { return m_running; }

    // How long an unmount or a power-off may take, a password prompt included.
    static constexpr int CallTimeoutMs = 120000;

signals:
    // 'detail' is for the log: what udisks2 or the system said, which object was used.
    void finished(SafeRemoval::Result result, const QString& detail);

private:
    void flushed(int error);
    void findVolume();
    void volumeFound(const QDBusMessage& reply);
    void unmounted(const QDBusMessage& reply);
    void detached(const QDBusMessage& reply, const QString& what);
    // Sends 'message' to udisks2 without waiting; 'then' gets the reply or the error.
    void call(const QDBusMessage& message, std::function<void(const QDBusMessage&)> then);
    void end(Result result, const QString& detail);

    bool m_running = false;
    bool m_pinned = false;
    QString m_mountPoint;
    unsigned long long m_device = 0;  // st_dev of the mount root
    std::thread m_flush;
    QString m_block;      // the udisks2 block object of the volume
    QString m_loop;       // the loop object to detach, or empty
    QString m_drive;      // the drive object to power off, or empty
    QString m_log;        // what was done, for the detail
};
