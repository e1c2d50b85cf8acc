#pragma once
// Dropped folders: each one stands for the music inside it, found at any depth and taken
// in path order, with numbers compared by value ("2 b.mp3" before "10 a.mp3").
#include "transfer/PlaylistIntake.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <functional>
#include <unordered_set>

struct FolderIntake {
    QStringList files;         // what goes to the queue, in order
    QStringList skipped;       // files inside folders that are not music
    QStringList emptyFolders;  // dropped folders with nothing usable in them
    struct LeftOut {
        QString path;
        QString reason;
    };
    // Everything else that was not taken, and why: folders already gone into (a link
    // back up the tree, a second link or bind mount to the same folder), folders that
    // cannot be read, entries that are neither files nor folders, paths with a NUL.
    QList<LeftOut> leftOut;
    qsizetype filesFound = 0;  // all files taken so far, also those handed on already
    // Dropped playlists, and those inside dropped folders: each read once, its songs
    // among 'files' unless the same drop took them already.
    QList<DroppedPlaylist> playlists;
    // The hashes of every file taken so far (not handed on: the walk's own record). Hashes,
    // not paths, so a walk of a huge folder still holds next to nothing.
    std::unordered_set<std::size_t> taken;
};

// For a walk that runs on a worker thread: 'handOn' gets what was found so far, after every
// folder ('folderEnded') and every few hundred entries, and takes out of the intake what it
// hands on (a long walk then never holds much, and the files found can start meanwhile);
// the walk ends early once 'cancel' is true.
struct FolderWalkHooks {
    std::function<void(FolderIntake& found, bool folderEnded)> handOn;
    const std::atomic<bool>* cancel = nullptr;
};

// Replaces each folder among paths by the usable files inside it, and each playlist
// (".m3u", ".m3u8", ".pls") by its songs, in its order; other paths stay as they are, in
// place. A playlist inside a folder is read once that folder's walk has ended, so its
// songs the folder held already keep their place, and those it names from elsewhere
// come after. Usable: ".ogg", ".lrc" and the given extensions (lower case, no dot),
// in any case. Hidden files and folders are skipped. Links to folders are followed, but no
// folder is gone into twice within one dropped folder (told apart by device and inode),
// so link cycles and bind mounts end. A path with a NUL character is never taken.
FolderIntake ExpandDroppedFolders(const QStringList& paths, const QSet<QString>& audioExtensions,
                                  const FolderWalkHooks& hooks = {});

// Orders names as a person would: case aside, digits compared as numbers.
bool NaturalLess(const QString& a, const QString& b);
