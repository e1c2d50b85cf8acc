#pragma once
// Maps the letters the UI uses (C:..Y:) to folders. C: is always "/"; mounted volumes
// get D: and up; TUNEWELL_DRIVE_<L> forces a letter onto a given folder (handy for tests
// and for using a plain folder as a player). In masks, bit 0 is A:.
#include <QString>
#include <QtGlobal>

struct DriveInfo {
    char letter = 'Z';
    QString root;        // folder, ending in "/"; empty when the letter is absent
    QString mountPoint;  // the mount point (or pinned folder) behind the letter
    QString label;       // volume name, for tooltips
    bool pinned = false; // a folder given by TUNEWELL_DRIVE_<L>, not a mounted volume
};

struct DriveSpace {
    qint64 freeBytes = -1;   // free to unprivileged users (root reserve excluded); -1 on error
    qint64 totalBytes = -1;  // capacity in bytes; -1 on error
};

// The program makes one (a SystemDriveTable, in main) and hands it to those that need it;
// tests hand in their own.
class DriveTable {
public:
    virtual ~DriveTable() = default;
    // Reads the mount table afresh (one read per call) and returns the mask of present letters.
    virtual quint32 logicalDrives() = 0;
    // What the latest read knows of a letter (no new read of the mount table).
    virtual DriveInfo info(char letter) = 0;
    // Capacity and free space of the letter's file system; both -1 if it cannot be queried.
    virtual DriveSpace space(char letter) = 0;
};

// The bit of a letter in a logicalDrives() mask; 0 for anything but A: to Z:.
inline quint32 DriveBit(char letter)
{
    return (letter >= 'A' && letter <= 'Z') ? (1u << (letter - 'A')) : 0u;
}
// Whether a mask holds a player's letter; Z: stands for "no player" and never counts.
inline bool DriveInMask(quint32 mask, char letter) { return letter != 'Z' && (mask & DriveBit(letter)); }

// The folder of a letter's root in 'drives' ("/media/u/PLAYER/"), or an empty text when the
// letter is absent. Paths built from an empty root never resolve against the current
// folder: see DrivePath.
QString DriveRoot(DriveTable& drives, char letter);
// The root folder plus a relative name; empty when the letter is absent.
QString DrivePath(DriveTable& drives, char letter, const QString& name);
