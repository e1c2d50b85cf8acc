#include "platform/TransferFailure.h"

#include <cerrno>

QString TransferFailureText(TransferFailure failure)
{
    switch (failure) {
    case TransferFailure::None: return {};
    case TransferFailure::PlayerFull: return QStringLiteral("Player is full");
    case TransferFailure::PlayerReadOnly: return QStringLiteral("Player is read-only");
    case TransferFailure::PlayerRemoved: return QStringLiteral("Player was removed");
    case TransferFailure::AlreadyOnPlayer: return QStringLiteral("Already on the player");
    case TransferFailure::NotAudio: return QStringLiteral("Not an audio file");
    case TransferFailure::Damaged: return QStringLiteral("Damaged or unreadable file");
    case TransferFailure::CouldNotRead: return QStringLiteral("Could not be read");
    case TransferFailure::NameNotAllowed: return QStringLiteral("Name not allowed on the player");
    case TransferFailure::Stopped: return QStringLiteral("Stopped");
    case TransferFailure::SourceChanged: return QStringLiteral("The file changed while it was copied");
    case TransferFailure::SourceChangedWhileConverted: return QStringLiteral("The file changed while it was converted");
    case TransferFailure::FolderMoved: return QStringLiteral("The player's folder was moved meanwhile");
    case TransferFailure::NotRegularFile: return QStringLiteral("Not a regular file");
    case TransferFailure::Other: break;
    }
    return QStringLiteral("Could not be converted");
}

TransferFailure FailureFromWriteError(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TransferFailure::PlayerFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return TransferFailure::PlayerReadOnly;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
    case ENOTCONN:
    case ESTALE:
        return TransferFailure::PlayerRemoved;
    case EEXIST:
        return TransferFailure::AlreadyOnPlayer;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        return TransferFailure::NameNotAllowed;
    default:
        return TransferFailure::Other;
    }
}

TransferFailure FailureFromWriteError(int err, const VolumeAfterFailure& volume)
{
    if (!volume.present)
        return TransferFailure::PlayerRemoved;
    switch (err) {
    case EROFS:
        return TransferFailure::PlayerReadOnly;
    case EPERM:
    case EACCES:
        if (volume.readOnly)
            return TransferFailure::PlayerReadOnly;
        return volume.freeBytes < NoSpaceLeftBytes ? TransferFailure::PlayerFull : TransferFailure::PlayerReadOnly;
    default:
        return FailureFromWriteError(err);
    }
}
