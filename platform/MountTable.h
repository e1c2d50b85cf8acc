#pragma once
// Mount-table parsing and drive-letter bookkeeping. Deliberately free of I/O: callers pass
// in the text, which keeps it unit-testable with canned mountinfo samples.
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

// Filters the entries down to removable-style volumes: below (not equal to) one of
// volumeDirs, however deep. autofs entries are dropped, since touching them would trigger
// a mount. Duplicates are removed; mount order is kept.
QList<QByteArray> VolumeMountPoints(const QList<MountEntry>& entries, const QStringList& volumeDirs);

// Stable letter assignment across polls: a newly seen volume gets the lowest unused
// letter in D:..Y:, keeps it for as long as it is mounted, and releases it on unmount.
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
