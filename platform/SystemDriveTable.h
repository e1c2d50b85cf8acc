#pragma once
// DriveTable backed by the live system: letters come from parsing the mount table on
// each logicalDrives() call, combined with any TUNEWELL_DRIVE_<L> overrides. Which mount
// points count is decided by VolumeDirs().
#include "platform/DriveTable.h"
#include "platform/MountTable.h"

#include <QMap>

class SystemDriveTable : public DriveTable {
public:
    // 'mountTable' is the file read at each logicalDrives() call.
    explicit SystemDriveTable(QString mountTable = QStringLiteral("/proc/self/mountinfo"));

    quint32 logicalDrives() override;
    DriveInfo info(char letter) override;
    DriveSpace space(char letter) override;

private:
    QString m_mountTable;
    bool m_read = false;
    DriveLetterMap m_letters;
    QMap<char, DriveInfo> m_drives;  // what the latest read found
};

// Where removable media get mounted: TUNEWELL_VOLUME_DIRS (":"-separated) if set,
// otherwise /media, /run/media and /mnt.
QStringList VolumeDirs();
// statvfs() of 'folder', in bytes (see DriveSpace).
DriveSpace FolderSpace(const QString& folder);
