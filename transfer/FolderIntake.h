#pragma once
// Dropped folders: each one stands for the music inside it, found recursively and taken
// in path order, with numbers compared by value ("2 b.mp3" before "10 a.mp3").
#include <QSet>
#include <QString>
#include <QStringList>

struct FolderIntake {
    QStringList files;         // what goes to the queue, in order
    QStringList skipped;       // files inside folders that are not music
    QStringList emptyFolders;  // dropped folders with nothing usable in them
};

// Replaces each folder among paths by the usable files inside it; other paths stay as
// they are, in place. Usable: ".ogg", ".lrc" and the given extensions (lower case, no dot),
// in any case. Hidden files and folders are skipped, links to folders are not followed.
FolderIntake ExpandDroppedFolders(const QStringList& paths, const QSet<QString>& audioExtensions);

// Orders names as a person would: case aside, digits compared as numbers.
bool NaturalLess(const QString& a, const QString& b);
