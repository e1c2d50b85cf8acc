#pragma once
// The cover of an album's folder, for a source that carries no picture of its own: most
// ripped albums keep it beside the songs as "cover.jpg" or "folder.jpg".
#include <QByteArray>
#include <QList>

namespace media {

// The largest picture file taken from a folder, in bytes.
constexpr qint64 FolderCoverMaxBytes = 32 * 1024 * 1024;

// Which of a folder's file names is its cover: "cover", "folder", "front" or "album" with
// ".jpg", ".jpeg" or ".png", in any case, in that order of preference (names first, then
// extensions); else the only picture among them (".jpg", ".jpeg", ".png", ".gif", ".bmp",
// ".webp"). Hidden names never count. -1 when none.
qsizetype PickFolderCover(const QList<QByteArray>& names);

// The path of the cover in the folder of the source at 'nativeSource': only regular files
// count. Empty when there is none.
QByteArray FolderCoverPath(const QByteArray& nativeSource);

// The bytes of that cover, read with care (a regular file of at most FolderCoverMaxBytes);
// empty when there is none or it cannot be read.
QByteArray FolderCoverPicture(const QByteArray& nativeSource);

}  // namespace media
