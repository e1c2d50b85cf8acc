#include "platform/SystemDriveTable.h"

// Placeholder until the mount-table reader lands: only C: ("/") is known.
quint32 SystemDriveTable::logicalDrives() { return 1u << 2; }

DriveInfo SystemDriveTable::info(char letter)
{
    DriveInfo d;
    d.letter = letter;
    if (letter == 'C') {
        d.root = QStringLiteral("/");
        d.mountPoint = QStringLiteral("/");
    }
    return d;
}

DriveSpace SystemDriveTable::space(char) { return {}; }
