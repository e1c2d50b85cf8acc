#pragma once
// Reading the kernel's mount table and giving volumes their drive letters. Pure code:
// no file or environment access, so it can be tested on captured text.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct MountEntry {
    QByteArray mountPoint;  // raw bytes, octal escapes ("\040") undone
    QByteArray fsType;
    QByteArray source;
};

// Parses /proc/self/mountinfo text; malformed lines are skipped.
QList<MountEntry> ParseMountInfo(const QByteArray& text);
// Undoes the kernel's octal escapes of blanks, tabs, newlines and backslashes.
QByteArray UnescapeMountField(const QByteArray& field);

// The mount points that count as volumes: strictly inside one of the volume folders (at any
// depth), never an automount (autofs) point, each mount point once, in mount order.
QList<QByteArray> VolumeMountPoints(const QList<MountEntry>& entries, const QStringList& volumeDirs);

// Keeps the letters of mounted volumes. Each new volume takes the lowest free letter from
// D: to Y:; a volume keeps its letter while it stays mounted and frees it when it goes.
class DriveLetterMap {
public:
    // 'volumes' in mount order; letters set in 'reservedMask' (bit 0 = A:) are not given out.
    void update(const QList<QByteArray>& volumes, quint32 reservedMask);
    // The volume behind a letter, or an empty array.
    QByteArray volume(char letter) const;
    quint32 mask() const;

private:
    QHash<QByteArray, char> m_letters;  // mount point -> letter
};
