#pragma once
// Why a file did not reach the player, as the queue rows and the end-of-run summary tell
// the user. The copy and the transcode both report through it.
#include <QString>

#include <cstdint>
#include <limits>

enum class TransferFailure {
    None,             // the file is on the player
    PlayerFull,       // "Player is full"
    RootFolderFull,   // "The player's main folder is full" (no new name fits, space is left)
    PlayerReadOnly,   // "Player is read-only"
    PlayerRemoved,    // "Player was removed"
    AlreadyOnPlayer,  // "Already on the player"
    NotAudio,         // "Not an audio file"
    Damaged,          // "Damaged or unreadable file" (of a kind that decodes, but this one does not)
    CouldNotRead,     // "Could not be read"
    NameNotAllowed,   // "Name not allowed on the player"
    Stopped,          // "Stopped" (the user stopped the run)
    SongNotOnPlayer,  // "Not copied: its song did not reach the player" (lyrics whose song failed)
    SourceChanged,    // "The file changed while it was copied"
    SourceChangedWhileConverted,  // "The file changed while it was converted"
    FolderMoved,      // "The player's folder was moved meanwhile"
    NotRegularFile,   // "Not a regular file" (a pipe, a device, a socket: never opened)
    StillBeingWritten,  // "The file is still being written" (another program kept writing it)
    NoEncoder,        // "Could not be converted": the Vorbis encoder or Ogg multiplexer is missing
    Other,            // "Could not be converted"
};

// The short reason shown in a failed row's last column; empty for None.
QString TransferFailureText(TransferFailure failure);
// The same text in English, for the diagnostic log ("" for None).
const char* TransferFailureSource(TransferFailure failure);

// The failure that errno err stands for when writing to the player (creating, writing,
// renaming a file there), when nothing is known of the volume.
TransferFailure FailureFromWriteError(int err);

// What the player's volume showed right after a write to it failed.
struct VolumeAfterFailure {
    bool present = true;   // the folder written to is still there
    bool readOnly = false; // mounted read-only
    std::uint64_t freeBytes = std::numeric_limits<std::uint64_t>::max();
    // The failed call made a new name in the folder (a file created or renamed there), and
    // the folder's own permissions let this user do that.
    bool makingName = false;
    bool folderWritable = true;
};

// Less than this free after a failed write counts as no space left: the write that failed
// may have needed up to a buffer and a cluster.
constexpr std::uint64_t NoSpaceLeftBytes = 128 * 1024;

// The failure errno 'err' of a write stands for, read together with the volume. Some
// drivers answer a full disk with EPERM or EACCES (FAT does), so those are "full" when no
// space is left and "read-only" otherwise; a volume that is gone makes any error "removed".
// The root folder of a FAT12/16 volume holds a fixed number of entries (512 with the usual
// format, fewer files when names are long): past that, making a new name fails while the
// volume still has space, with ENOSPC (the kernel's vfat) or EPERM/EACCES (FUSE drivers).
// Such a refusal of a new name, on a writable volume with space and a folder this user may
// write to, is "the main folder is full".
TransferFailure FailureFromWriteError(int err, const VolumeAfterFailure& volume);
