/*
 * Reads a whole file into memory under a size limit and names the reason when it cannot. The path
 * is judged by stat before it is opened, then the open descriptor is judged again, and a loop
 * reads until the end of the file or one byte past the limit. Callers get either the complete
 * content or an empty array.
 */
#include "platform/BoundedRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BoundedReadResult ReadBoundedFile(const QByteArray& nativePath, qint64 maxBytes, QByteArray& data)
{
    data.clear();
    struct stat before {};
    if (nativePath.isEmpty() || nativePath.contains('\0') || ::stat(nativePath.constData(), &before) != 0)
        return BoundedReadResult::Missing;
    // Told by its status first, so a pipe or a device is never opened at all.
    if (!S_ISREG(before.st_mode))
        return BoundedReadResult::NotRegular;
    if (before.st_size > maxBytes)
        return BoundedReadResult::TooLarge;
    // Non-blocking, should the name have been given to a pipe since the status was read.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return BoundedReadResult::Missing;
    // The name may lead to another file by now, so type and size are checked again on what was
    // really opened.
    struct stat st {};
    BoundedReadResult result = BoundedReadResult::Ok;
    if (::fstat(fd, &st) != 0)
        result = BoundedReadResult::Failed;
    else if (!S_ISREG(st.st_mode))
        result = BoundedReadResult::NotRegular;
    else if (st.st_size > maxBytes)
        result = BoundedReadResult::TooLarge;
    else {
        // The file may grow while it is read: never past one byte more than allowed.
        data.resize(qsizetype(st.st_size) + 1);
        qint64 got = 0;
        for (;;) {
            // A full buffer means the file has outgrown its reported size. With a limit of 100 and
            // a reported size of 10, the buffer starts at 11 bytes and grows to 101; a 101st byte
            // read proves the file too large.
            if (got == data.size()) {
                if (got > maxBytes) {
                    result = BoundedReadResult::TooLarge;
                    break;
                }
                data.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
            }
            const ssize_t n = ::read(fd, data.data() + got, std::size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = BoundedReadResult::Failed;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        // Catches an end of file met just after the byte over the limit was read.
        if (result == BoundedReadResult::Ok && got > maxBytes)
            result = BoundedReadResult::TooLarge;
        data.resize(qsizetype(got));
    }
    ::close(fd);
    if (result != BoundedReadResult::Ok)
        data.clear();
    return result;
}

const char* BoundedReadText(BoundedReadResult result)
{
    switch (result) {
    case BoundedReadResult::Ok: return "read";
    case BoundedReadResult::Missing: return "not found";
    case BoundedReadResult::NotRegular: return "not a regular file";
    case BoundedReadResult::TooLarge: return "too large";
    case BoundedReadResult::Failed: return "could not be read";
    }
    return "could not be read";
}
