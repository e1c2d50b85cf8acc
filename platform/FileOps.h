#pragma once
// File operations on the player that must never lose data: a move that refuses to
// replace, a copy that only ever shows a complete destination, and a size probe.
// The QString forms encode the path with QFile::encodeName; the QByteArray forms take
// the raw bytes, for names read from the disk that are not valid UTF-8.
#include "platform/TransferFailure.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

// Size in bytes of the file at path; 0 when nothing is there or it is a directory.
std::uint64_t FileSizeOf(const QString& path);
std::uint64_t FileSizeOf(const QByteArray& nativePath);

// Moves from to to, failing (errno EEXIST) when to already exists. Uses an atomic
// no-replace rename; where the file system refuses that, tests and then renames.
bool MoveFileNoReplace(const QString& from, const QString& to);
bool MoveFileNoReplace(const QByteArray& from, const QByteArray& to);

// Copies from to to through a temporary file in to's folder that is renamed over to only
// once it is complete and flushed, so a failed copy leaves an earlier to whole. Copying
// a file onto itself succeeds and changes nothing.
bool CopyFileAtomic(const QString& from, const QString& to);
bool CopyFileAtomic(const QByteArray& from, const QByteArray& to);

// Shared between a copy running on another thread and the window that follows it.
struct CopyProgress {
    std::atomic<std::uint64_t> bytesCopied{0};
    std::atomic<bool> cancel{false};  // set to end the copy early; it then leaves nothing
};

// CopyFileAtomic that says why it failed: only a regular source is copied (a pipe or a
// device is refused at once, never opened blocking); a source that cannot be opened or read
// is CouldNotRead; a destination that cannot be written gives the write error's failure; a
// cancelled copy gives Stopped. Safe to call from any thread; progress may be null.
TransferFailure CopyToPlayer(const QByteArray& from, const QByteArray& to, CopyProgress* progress = nullptr);
