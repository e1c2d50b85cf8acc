#pragma once
// Whether another program still writes a file (a download, a recording): a file taken in
// that state would reach the player cut short. On Linux a read lease is refused while any
// process holds the file open for writing, which tells it at once; where no lease can be
// taken (not the file's owner without CAP_LEASE, a file system without leases), a file
// modified within the last two seconds counts as still being written.
#include <QByteArray>

#include <ctime>

// True when something still writes the file at 'nativePath'. A path that is not a regular
// file, or that cannot be opened, is never waited for: its own turn tells what it is.
// Opens nothing but a regular file, without waiting; safe from any thread, but it may
// wait on a slow device, so never call it on the window's thread.
bool StillBeingWritten(const QByteArray& nativePath);

// The rule where no lease can be taken: modified less than two seconds before 'now' (or
// up to two seconds after it, a clock a little ahead).
bool ModifiedJustNow(const timespec& modified, const timespec& now);
