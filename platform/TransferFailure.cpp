#include "platform/TransferFailure.h"

#include <QCoreApplication>

#include <cerrno>

QString TransferFailureText(TransferFailure failure)
{
    switch (failure) {
    case TransferFailure::None: return {};
    case TransferFailure::PlayerFull: return QCoreApplication::translate("TransferFailure", "Player is full");
    case TransferFailure::PlayerReadOnly: return QCoreApplication::translate("TransferFailure", "Player is read-only");
    case TransferFailure::PlayerRemoved: return QCoreApplication::translate("TransferFailure", "Player was removed");
    case TransferFailure::AlreadyOnPlayer: return QCoreApplication::translate("TransferFailure", "Already on the player");
    case TransferFailure::NotAudio: return QCoreApplication::translate("TransferFailure", "Not an audio file");
    case TransferFailure::Damaged: return QCoreApplication::translate("TransferFailure", "Damaged or unreadable file");
    case TransferFailure::CouldNotRead: return QCoreApplication::translate("TransferFailure", "Could not be read");
    case TransferFailure::NameNotAllowed: return QCoreApplication::translate("TransferFailure", "Name not allowed on the player");
    case TransferFailure::Stopped: return QCoreApplication::translate("TransferFailure", "Stopped");
    case TransferFailure::SourceChanged: return QCoreApplication::translate("TransferFailure", "The file changed while it was copied");
    case TransferFailure::SourceChangedWhileConverted: return QCoreApplication::translate("TransferFailure", "The file changed while it was converted");
    case TransferFailure::FolderMoved: return QCoreApplication::translate("TransferFailure", "The player's folder was moved meanwhile");
    case TransferFailure::NotRegularFile: return QCoreApplication::translate("TransferFailure", "Not a regular file");
    case TransferFailure::Other: break;
    }
    return QCoreApplication::translate("TransferFailure", "Could not be converted");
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
