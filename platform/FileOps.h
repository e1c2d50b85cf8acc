#pragma once
// File operations on the player that must never lose data: a move that refuses to
// replace, a copy that only ever shows a complete destination, and a size probe.
// The QString forms encode the path with QFile::encodeName; the QByteArray forms take
// the raw bytes, for names read from the disk that are not valid UTF-8.
#include <QByteArray>
#include <QString>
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
