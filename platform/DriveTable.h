#pragma once
// The drive table: Tunewell's drive letters (C: to Y:) mapped onto Linux folders.
// C: is "/", volumes mounted under the volume folders take D: upwards, and
// TUNEWELL_DRIVE_<L> pins a letter to a folder. Bit 0 of the mask is A:.
#include <QString>
#include <QtGlobal>

struct DriveInfo {
    char letter = 'Z';
    QString root;        // folder, ending in "/"; empty when the letter is absent
    QString mountPoint;  // the mount point (or pinned folder) behind the letter
    QString label;       // volume name, for tooltips
};

struct DriveSpace {
    qint64 freeBytes = -1;   // bytes available to the calling user; -1 when the query failed
    qint64 totalBytes = -1;  // the drive's total bytes; -1 when the query failed
};

class DriveTable {
public:
    virtual ~DriveTable() = default;
    // Reads the mount table afresh (one read per call) and returns the mask of present letters.
    virtual quint32 logicalDrives() = 0;
    // What the latest read knows of a letter (no new read of the mount table).
    virtual DriveInfo info(char letter) = 0;
    // Free and total bytes of the drive behind a letter; both -1 when the query fails.
    virtual DriveSpace space(char letter) = 0;
};

// The drive table the program uses. Tests may put in their own; nullptr puts back the real one.
DriveTable& Drives();
void setDrives(DriveTable* table);

// The folder of a letter's root ("/media/u/PLAYER/"), or an empty text when the letter is absent.
// Paths built from an empty root never resolve against the current folder: see DrivePath.
QString DriveRoot(char letter);
// The root folder plus a relative name; empty when the letter is absent.
QString DrivePath(char letter, const QString& name);
