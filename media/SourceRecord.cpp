#include "media/SourceRecord.h"

#include <QCryptographicHash>
#include <QHash>

#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

struct Stamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

struct Known {
    Stamp stamp;
    QString record;
};

std::mutex g_mutex;
QHash<QByteArray, Known>& known()
{
    static QHash<QByteArray, Known> table;
    return table;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

QString KnownSourceRecord(const QByteArray& nativePath, qint64 size, qint64 modifiedNs)
{
    const std::lock_guard lock(g_mutex);
    const auto it = known().constFind(nativePath);
    return it != known().constEnd() && it->stamp == Stamp{size, modifiedNs} ? it->record : QString();
}

QString SourceRecord(const QByteArray& nativePath)
{
    const Fd fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const Stamp stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    {
        const std::lock_guard lock(g_mutex);
        if (const auto it = known().constFind(nativePath); it != known().constEnd() && it->stamp == stamp)
            return it->record;
    }
    // BLAKE2b: a strong hash that Qt computes several times faster than SHA-256.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), std::size_t(buffer.size()));
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), n));
        total += n;
    }
    if (total != stamp.size)
        return {};  // it changed while it was read
    const QString record = QString::number(total) + QStringLiteral(":blake2b-256:") + QString::fromLatin1(hash.result().toHex());
    const std::lock_guard lock(g_mutex);
    known().insert(nativePath, Known{stamp, record});
    return record;
}

}  // namespace media
