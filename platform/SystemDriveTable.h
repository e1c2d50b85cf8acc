#pragma once
// The real drive table, read from the mount table and the TUNEWELL_* settings.
#include "platform/DriveTable.h"

class SystemDriveTable : public DriveTable {
public:
    quint32 logicalDrives() override;
    DriveInfo info(char letter) override;
    DriveSpace space(char letter) override;
};
