#include "player/FileByteSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

std::unique_ptr<FileByteSource> FileByteSource::open(const std::string& nativePath)
{
    // Non-blocking, so that opening a named pipe returns at once; it is refused below.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<FileByteSource> source(new FileByteSource(fd));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    return source;
}

FileByteSource::~FileByteSource()
{
    ::close(m_fd);  // a failing close changes nothing for what was read
}

std::ptrdiff_t FileByteSource::read(unsigned char* buffer, std::size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, capacity);
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace textfile
