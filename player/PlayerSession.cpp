#include "player/PlayerSession.h"

#include "platform/DriveTable.h"
#include "platform/NativePath.h"

PlayerSession::PlayerSession(DriveTable& drives, QObject* parent) : QObject(parent), m_drives(drives) {}

QString PlayerSession::root() const
{
    return m_letter == None ? QString() : DriveRoot(m_drives, m_letter);
}

void PlayerSession::attach(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        letter = None;
    // Also when the same letter is taken again: the volume there now is the player.
    m_identity.reset();
    if (letter != None)
        if (const auto root = PlayerRoot::open(DriveRoot(m_drives, letter)))
            m_identity = root->identity();
    if (letter == m_letter)
        return;
    m_letter = letter;
    emit changed();
}

bool PlayerSession::stillMounted() const
{
    if (!attached() || !m_identity)
        return true;
    const auto now = FolderIdentity::of(NativePath(root()));
    return now && now->device == m_identity->device;
}

std::shared_ptr<const PlayerRoot> PlayerSession::openRoot(char letter) const
{
    auto root = PlayerRoot::open(DriveRoot(m_drives, letter));
    if (root && letter == m_letter && m_identity && root->identity().device != m_identity->device)
        return nullptr;  // another volume (or the empty folder under it) is there now
    return root;
}
