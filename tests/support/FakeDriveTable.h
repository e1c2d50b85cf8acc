#pragma once
// A drive table whose letters, roots and sizes a test sets; a test hands it to the window
// or the session it builds.
#include "platform/DriveTable.h"

#include <QMap>

class FakeDriveTable : public DriveTable {
public:
    // Plugs a letter in, its root being 'folder' (a trailing "/" is added).
    void plug(char letter, const QString& folder, DriveSpace space = {}, const QString& label = {});
    void unplug(char letter);
    void setSpace(char letter, DriveSpace space);

    quint32 logicalDrives() override;
    DriveInfo info(char letter) override;
    DriveSpace space(char letter) override;

    int maskReads = 0;  // how often logicalDrives() was called

private:
    QMap<char, DriveInfo> m_drives;
    QMap<char, DriveSpace> m_spaces;
};
