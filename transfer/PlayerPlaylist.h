#pragma once
// The playlist a dropped playlist becomes on the player: "<its name>.m3u8" at the root,
// in UTF-8, naming each of its songs by the name it has on the player, in order.
//
// Every playlist file Tunewell writes carries, after "#EXTM3U" and "#PLAYLIST:<title>", the
// line "#TUNEWELL-SOURCE:<file address of the dropped playlist>". That line tells its own
// files from the user's (which it never replaces) and from its copies of other playlists
// of the same name (which keep their files: the newer one takes a numbered name).
#include "platform/TransferFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One song as the playlist names it.
struct PlaylistSong {
    QString name;        // its file name at the player's root
    double seconds = 0;  // how long it plays; 0: not known ("-1" is written)
    QString artist;      // null or empty: none
    QString title;       // null or empty: the name's stem stands for it
};

// A dropped playlist that waits for its pass to end: its path and the songs it named
// that were there, in order.
struct PassPlaylist {
    QString path;
    QStringList songs;
};

// The marker line's start.
inline constexpr char PlaylistSourceMarker[] = "#TUNEWELL-SOURCE:";

// The text of the playlist made from 'sourcePath': "#EXTM3U", the title and marker lines,
// then for each song "#EXTINF:<whole seconds>,<artist> - <title>" and its name. Line
// breaks inside a tag become blanks; a name that starts with "#" is written "./#...", so
// no player takes it for a comment. Songs whose names hold a line break are left out.
QByteArray PlayerPlaylistText(const QString& sourcePath, const QList<PlaylistSong>& songs);

struct PlaylistWriteOutcome {
    enum class Result { Written, Updated, Unchanged, Failed } result = Result::Failed;
    QString path;  // the file on the player (Failed: the one that was tried)
    TransferFailure failure = TransferFailure::None;
};

// Puts 'text', made from the playlist at 'sourcePath', at the player's root 'root' (ending
// in "/") as "<stem of its name>.m3u8" made fit for the player. A file there that Tunewell
// wrote from the same playlist is left as it is when it holds the same text, else replaced
// safely; any other file keeps its name and the playlist takes the first numbered name
// ("Road trip (2).m3u8") that is free or holds its own older copy. Written as a copy is:
// a temporary file, flushed, then named, and the folder flushed. Waits on the device: not
// for the window's thread.
PlaylistWriteOutcome WritePlayerPlaylist(const QString& root, const QString& sourcePath, const QByteArray& text);
