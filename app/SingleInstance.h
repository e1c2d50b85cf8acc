#pragma once
// One instance per user and display. A QLockFile decides which process is the running
// instance; it listens on a local socket in the user's private runtime folder. A later
// start connects, sends one framed hand-over message (number 1024, with any file paths
// it was given), waits until the running instance has handled it, and exits.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace handover {
constexpr quint32 Message = 1024;
// Frame: "TWHO", version byte, then a 32-bit big-endian length and a QDataStream body
// (quint32 message, QStringList files). Reply: "TWOK" once handled.
QByteArray encode(const QStringList& files);
// Parses one complete frame; false for anything that is not a valid hand-over.
// 'needMore' is set when the bytes so far are a valid but incomplete frame.
bool decode(const QByteArray& bytes, QStringList& files, bool& needMore);
constexpr qsizetype MaxFrame = 4 * 1024 * 1024;
}  // namespace handover

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // 'key' names the desktop session: by default "tvornicform" + user id + display.
    explicit SingleInstance(const QString& key = DefaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultKey();
    QString SocketPath() const { return m_socketPath; }

    enum class Outcome { Primary, HandedOver, Failed };
    // Becomes the running instance, or hands 'files' over to the one that runs.
    // Failed: no instance could be reached; the caller goes on as the running instance.
    Outcome Start(const QStringList& files, int handoverTimeoutMs = 5000);

signals:
    // A later start handed over; the reply is sent once every slot has returned.
    void handOver(const QStringList& files);

private:
    bool listen();
    bool sendHandOver(const QStringList& files, int timeoutMs);
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
