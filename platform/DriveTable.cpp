#include "platform/DriveTable.h"

#include "platform/SystemDriveTable.h"

namespace {
DriveTable* g_override = nullptr;
}

DriveTable& Drives()
{
    if (g_override)
        return *g_override;
    static SystemDriveTable system;
    return system;
}

void setDrives(DriveTable* table) { g_override = table; }

QString DriveRoot(char letter)
{
    const char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
    return Drives().info(upper).root;
}

QString DrivePath(char letter, const QString& name)
{
    const QString root = DriveRoot(letter);
    if (root.isEmpty())
        return {};
    return root + name;
}
