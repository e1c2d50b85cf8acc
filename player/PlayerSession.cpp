#include "player/PlayerSession.h"

#include "platform/DriveTable.h"

PlayerSession::PlayerSession(QObject* parent) : QObject(parent) {}

QString PlayerSession::root() const
{
    return m_letter == None ? QString() : DriveRoot(m_letter);
}

void PlayerSession::attach(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        letter = None;
    if (letter == m_letter)
        return;
    m_letter = letter;
    emit changed();
}
