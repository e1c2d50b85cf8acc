#include "media/SourceRecord.h"

#include <QCryptographicHash>
#include <QHash>

#include <chrono>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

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

// The file's size and modification time as fstat tells them.
struct Stamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
};

// The record of the open file 'fd' whose stamp is 'stamp'; null when it cannot be read
// whole or changed while it was read.
QString recordOf(const Fd& fd, const Stamp& stamp, const std::atomic<bool>* cancelled = nullptr)
{
    // BLAKE2b: a strong hash that Qt computes several times faster than SHA-256.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return {};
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
    return QString::number(total) + QStringLiteral(":blake2b-256:") + QString::fromLatin1(hash.result().toHex());
}

// Opens a regular file without waiting (never a pipe or a device) and reads its stamp.
bool openRegular(const QByteArray& nativePath, std::optional<Fd>& fd, Stamp& stamp)
{
    fd.emplace(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp = Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

}  // namespace

QString SourceRecord(const QByteArray& nativePath)
{
    std::optional<Fd> fd;
    Stamp stamp;
    return openRegular(nativePath, fd, stamp) ? recordOf(*fd, stamp) : QString();
}

QString SourceRecords::known(const QByteArray& nativePath, qint64 size, qint64 modifiedNs) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_known.constFind(nativePath);
    return it != m_known.constEnd() && it->size == size && it->modifiedNs == modifiedNs ? it->record : QString();
}

QString SourceRecords::record(const QByteArray& nativePath, const std::atomic<bool>* cancelled)
{
    std::optional<Fd> fd;
    Stamp stamp;
    if (!openRegular(nativePath, fd, stamp))
        return {};
    bool mine = false;  // whether this call reads the file for the others
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto found = m_known.constFind(nativePath);
            if (found != m_known.constEnd() && found->size == stamp.size && found->modifiedNs == stamp.modifiedNs)
                return found->record;
            const auto reading = m_reading.constFind(nativePath);
            if (reading == m_reading.constEnd()) {
                m_reading.insert(nativePath, Known{stamp.size, stamp.modifiedNs, {}});
                mine = true;
                break;
            }
            if (reading->size != stamp.size || reading->modifiedNs != stamp.modifiedNs)
                break;  // another version of the file: read alone
            // Woken when a read ends; now and then also to see whether to give up.
            m_read.wait_for(lock, std::chrono::milliseconds(50));
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return {};
        }
    }
    QString record = recordOf(*fd, stamp, cancelled);
    const std::lock_guard lock(m_mutex);
    if (mine)
        m_reading.remove(nativePath);
    if (!record.isNull())
        m_known.insert(nativePath, Known{stamp.size, stamp.modifiedNs, record});
    m_read.notify_all();
    return record;
}

}  // namespace media
