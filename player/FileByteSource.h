#pragma once
// A regular file read through its descriptor, closed when the source goes.
#include "player/ByteSource.h"

#include <memory>
#include <string>

namespace textfile {

class FileByteSource : public ByteSource {
public:
    // Opens 'nativePath' for reading; null when it cannot be opened or is not a regular
    // file (a named pipe or a device would block or never end).
    static std::unique_ptr<FileByteSource> open(const std::string& nativePath);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::ptrdiff_t read(unsigned char* buffer, std::size_t capacity) override;

private:
    explicit FileByteSource(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace textfile
