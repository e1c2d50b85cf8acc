#pragma once
// The program's own unfinished files on a player. A transcode or a copy writes into a
// file of its own first and renames it to the song's name only once it is complete.
// Those files are hidden and end in no music extension, so neither the player nor the
// device view takes them for songs, and each is locked (flock) by its writer for as long
// as it exists under that name. A kill, a crash or an unplug ends the lock with the
// writer, so a file of that exact pattern whose lock can be taken was left behind by a
// run that no longer exists, and may go. A live run's file, in this process or any
// other, stays locked and is never removed.
#include <QByteArray>
#include <QList>
#include <QString>

// ".new_song-XXXXXX.part" for a transcode whose temporary path is ".../new_song.ogg",
// ".tunewell-copy-XXXXXX" for a copy; XXXXXX are six ASCII letters or digits.
QByteArray TranscodeTemporaryPrefix(const QByteArray& stem);  // "." + stem + "-"
extern const char TranscodeTemporarySuffix[];                 // ".part"
extern const char CopyTemporaryPrefix[];                      // ".tunewell-copy-"

// Whether a file name is one this program gives its unfinished files at a player's root:
// exactly ".new_song-XXXXXX.part" or ".tunewell-copy-XXXXXX". Nothing else is ever
// removed as a leftover.
bool IsOwnTemporaryName(const QByteArray& name);

// Creates a new, empty file in the folder open as 'folderFd', named prefix + six random
// letters or digits + suffix, exclusively (never opening or following anything that is
// there), and takes the exclusive lock on it. Returns the descriptor (read and write,
// close-on-exec) with the lock held, and sets 'name'; -1 with errno set when nothing
// could be made. The file is the caller's while the descriptor, or a dup of it, is open.
int CreateLockedUniqueFile(int folderFd, const QByteArray& prefix, const QByteArray& suffix, QByteArray* name);

// Removes from 'folder' (not below it) every regular file whose name IsOwnTemporaryName
// and whose lock can be taken at once, that is, whose writer is gone. Files it cannot
// open or lock, links, folders and every other name stay. Returns the names removed.
QList<QByteArray> RemoveLeftoverTemporaries(const QString& folder);
