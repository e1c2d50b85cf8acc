#pragma once
// The real drive table, read from the mount table and the TUNEWELL_* settings:
// C: is "/", TUNEWELL_DRIVE_<L> pins a letter to a folder, and volumes mounted under the
// volume folders ("/media:/run/media:/mnt", or TUNEWELL_VOLUME_DIRS) take D: upwards.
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

// The volume folders: TUNEWELL_VOLUME_DIRS split at ":", else the desktop's usual ones.
QStringList VolumeDirs();
// Free bytes for the calling user and total bytes of the file system holding 'folder'.
DriveSpace FolderSpace(const QString& folder);
