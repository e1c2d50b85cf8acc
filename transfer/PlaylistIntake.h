#pragma once
// A dropped playlist stands for its songs: the playlist is read with care (a regular file
// of bounded size, never a pipe) and each entry it names is looked at, so only songs go
// to the queue and the rest is told to the user in a few counts.
#include "platform/BoundedRead.h"

#include <QSet>
#include <QString>
#include <QStringList>

struct DroppedPlaylist {
    QString path;             // the playlist file
    BoundedReadResult read = BoundedReadResult::Ok;
    QStringList songs;        // the songs it names that are there, in its order, once each
    qsizetype notFound = 0;   // named files that are not there
    qsizetype notMusic = 0;   // folders, pipes, playlists, files of another kind
    qsizetype webAddresses = 0;
    qsizetype unreadable = 0;
    qsizetype beyondLimit = 0;

    // What the user is told of it, in the language shown: nothing when all went well.
    QString notice() const;
    // The same in English, for the diagnostic log: one line.
    QString logText() const;
};

// Reads the playlist at 'path'. A song is a regular file whose extension is ".ogg" or
// one of 'audioExtensions' (lower case, no dot); lyrics and other playlists (the playlist
// itself among them) are not songs, so no playlist leads into another.
DroppedPlaylist ReadDroppedPlaylist(const QString& path, const QSet<QString>& audioExtensions);
