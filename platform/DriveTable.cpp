/*
 * Turns a drive letter of either case into its root folder ('d' is looked up as 'D') and builds
 * paths there.
 */
#include "platform/DriveTable.h"

QString DriveRoot(DriveTable& drives, char letter)
{
    const char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
    return drives.info(upper).root;
}

QString DrivePath(DriveTable& drives, char letter, const QString& name)
{
    const QString root = DriveRoot(drives, letter);
    if (root.isEmpty())
        return {};
    return root + name;
}
