#include "platform/WriterCheck.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t RecentNs = 2'000'000'000;

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

class LeaseProbeFd {
public:
    explicit LeaseProbeFd(int fd) : m_fd(fd) {}
    ~LeaseProbeFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LeaseProbeFd(const LeaseProbeFd&) = delete;
    LeaseProbeFd& operator=(const LeaseProbeFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

bool ModifiedJustNow(const timespec& modified, const timespec& now)
{
    const std::int64_t age = nanoseconds(now) - nanoseconds(modified);
    return age < RecentNs && age > -RecentNs;
}

bool StillBeingWritten(const QByteArray& nativePath)
{
    // A pipe or a device is never opened here: an open could wait, or have effects.
    struct stat st {};
    if (nativePath.isEmpty() || ::stat(nativePath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const LeaseProbeFd fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno == EWOULDBLOCK;  // another program holds a write lease on it
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A writer that opens the file in the instant the lease is held breaks it, and the
    // kernel then signals the holder (SIGIO by default, which would end the process):
    // SIGURG, ignored unless someone handles it, is sent instead.
    ::fcntl(fd.get(), F_SETSIG, SIGURG);
    if (::fcntl(fd.get(), F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd.get(), F_SETLEASE, F_UNLCK);
        return false;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return true;  // open for writing somewhere
    // No lease here (not the owner, a file system without leases): a recent change counts.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ModifiedJustNow(st.st_mtim, now);
}
