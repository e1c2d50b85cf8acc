#pragma once
// Reads a small file that comes from outside (a playlist, a folder's cover picture) with
// care: only a regular file is opened, never a pipe or a device that could hold the open
// or the read for ever, and no more than a given size is ever held in memory.
#include <QByteArray>

enum class BoundedReadResult {
    Ok,
    Missing,     // nothing there, or it cannot be opened
    NotRegular,  // a folder, a pipe, a device or a socket: not opened
    TooLarge,    // more than the bytes allowed
    Failed,      // a read error
};

// Reads the whole file at 'nativePath' into 'data' when it is a regular file of at most
// 'maxBytes' bytes; 'data' is left empty otherwise.
BoundedReadResult ReadBoundedFile(const QByteArray& nativePath, qint64 maxBytes, QByteArray& data);

// The result in a few English words, for the diagnostic log.
const char* BoundedReadText(BoundedReadResult result);
