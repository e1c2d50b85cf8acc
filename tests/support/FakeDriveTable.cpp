/*
 * Answers drive queries from two maps keyed by letter, one for the drive's details and one for its
 * space, which plug and unplug change together.
 */
#include "support/FakeDriveTable.h"

void FakeDriveTable::plug(char letter, const QString& folder, DriveSpace space, const QString& label)
{
    DriveInfo d;
    d.letter = letter;
    d.root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    d.mountPoint = folder;
    d.label = label;
    m_drives[letter] = d;
    m_spaces[letter] = space;
}

void FakeDriveTable::unplug(char letter)
{
    m_drives.remove(letter);
    m_spaces.remove(letter);
}

void FakeDriveTable::setSpace(char letter, DriveSpace space) { m_spaces[letter] = space; }

quint32 FakeDriveTable::logicalDrives()
{
    ++maskReads;
    quint32 mask = 0;
    // Bit 0 stands for A, so C sets 1 << 2 = 4; letters must be capitals.
    for (char letter : m_drives.keys())
        mask |= 1u << (letter - 'A');
    return mask;
}

DriveInfo FakeDriveTable::info(char letter)
{
    if (m_drives.contains(letter))
        return m_drives.value(letter);
    // An unknown letter gets a default DriveInfo that still carries the letter asked for.
    DriveInfo absent;
    absent.letter = letter;
    return absent;
}

DriveSpace FakeDriveTable::space(char letter)
{
    return m_spaces.value(letter, DriveSpace{});
}
