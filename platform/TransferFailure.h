#pragma once
// Why a file did not reach the player, as the queue rows and the end-of-run summary tell
// the user. The copy and the transcode both report through it.
#include <QString>

enum class TransferFailure {
    None,             // the file is on the player
    PlayerFull,       // "Player is full"
    PlayerReadOnly,   // "Player is read-only"
    PlayerRemoved,    // "Player was removed"
    AlreadyOnPlayer,  // "Already on the player"
    NotAudio,         // "Not an audio file"
    Damaged,          // "Damaged or unreadable file" (of a kind that decodes, but this one does not)
    CouldNotRead,     // "Could not be read"
    NameNotAllowed,   // "Name not allowed on the player"
    Stopped,          // "Stopped" (the user stopped the run)
    SourceChanged,    // "The file changed while it was copied"
    FolderMoved,      // "The player's folder was moved meanwhile"
    Other,            // "Could not be converted"
};

// The short reason shown in a failed row's last column; empty for None.
QString TransferFailureText(TransferFailure failure);

// The failure that errno err stands for when writing to the player (creating, writing,
// renaming a file there).
TransferFailure FailureFromWriteError(int err);
