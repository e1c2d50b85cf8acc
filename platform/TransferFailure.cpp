/*
 * Maps failures to user texts and errno values to failures. TransferFailureSource() holds the
 * English texts, and TransferFailureText() passes them through Qt's translation. Of the two
 * FailureFromWriteError() overloads, the one given the volume's state settles the codes that are
 * ambiguous by themselves and hands the rest to the plain one.
 */
#include "platform/TransferFailure.h"

#include <QCoreApplication>

#include <cerrno>

const char* TransferFailureSource(TransferFailure failure)
{
    // QT_TRANSLATE_NOOP returns the text unchanged and marks it for extraction. Its context has to
    // match the one in TransferFailureText(), or the lookup finds no translation. With no default
    // label, a compiler can warn about an enumerator left out here.
    switch (failure) {
    case TransferFailure::None: return "";
    case TransferFailure::PlayerFull: return QT_TRANSLATE_NOOP("TransferFailure", "Player is full");
    case TransferFailure::RootFolderFull: return QT_TRANSLATE_NOOP("TransferFailure", "The player's main folder is full");
    case TransferFailure::PlayerReadOnly: return QT_TRANSLATE_NOOP("TransferFailure", "Player is read-only");
    case TransferFailure::PlayerRemoved: return QT_TRANSLATE_NOOP("TransferFailure", "Player was removed");
    case TransferFailure::AlreadyOnPlayer: return QT_TRANSLATE_NOOP("TransferFailure", "Already on the player");
    case TransferFailure::NotAudio: return QT_TRANSLATE_NOOP("TransferFailure", "Not an audio file");
    case TransferFailure::Damaged: return QT_TRANSLATE_NOOP("TransferFailure", "Damaged or unreadable file");
    case TransferFailure::CouldNotRead: return QT_TRANSLATE_NOOP("TransferFailure", "Could not be read");
    case TransferFailure::NameNotAllowed: return QT_TRANSLATE_NOOP("TransferFailure", "Name not allowed on the player");
    case TransferFailure::Stopped: return QT_TRANSLATE_NOOP("TransferFailure", "Stopped");
    case TransferFailure::SongNotOnPlayer: return QT_TRANSLATE_NOOP("TransferFailure", "Not copied: its song did not reach the player");
    case TransferFailure::SourceChanged: return QT_TRANSLATE_NOOP("TransferFailure", "The file changed while it was copied");
    case TransferFailure::SourceChangedWhileConverted: return QT_TRANSLATE_NOOP("TransferFailure", "The file changed while it was converted");
    case TransferFailure::FolderMoved: return QT_TRANSLATE_NOOP("TransferFailure", "The player's folder was moved meanwhile");
    case TransferFailure::NotRegularFile: return QT_TRANSLATE_NOOP("TransferFailure", "Not a regular file");
    case TransferFailure::StillBeingWritten: return QT_TRANSLATE_NOOP("TransferFailure", "The file is still being written");
    case TransferFailure::NoEncoder:
    case TransferFailure::Other: break;
    }
    return QT_TRANSLATE_NOOP("TransferFailure", "Could not be converted");
}

QString TransferFailureText(TransferFailure failure)
{
    // Looked up at each call, so the result follows the translators installed at that moment.
    return QCoreApplication::translate("TransferFailure", TransferFailureSource(failure));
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
    // Comes before the errno is looked at: even ENOSPC means "removed" once the folder is gone.
    if (!volume.present)
        return TransferFailure::PlayerRemoved;
    switch (err) {
    case EROFS:
        return TransferFailure::PlayerReadOnly;
    case EPERM:
    case EACCES:
        // Tested before the free space, so a read-only volume that is also full is reported as
        // read-only.
        if (volume.readOnly)
            return TransferFailure::PlayerReadOnly;
        if (volume.freeBytes < NoSpaceLeftBytes)
            return TransferFailure::PlayerFull;
        // Space is left at this point. EACCES with 1 GB free while making a name in a writable
        // folder gives RootFolderFull; if the folder's permissions forbid it, or no name was being
        // made, the answer is PlayerReadOnly.
        return volume.makingName && volume.folderWritable ? TransferFailure::RootFolderFull
                                                          : TransferFailure::PlayerReadOnly;
    case ENOSPC:
        // The limit itself counts as space left: a new name refused with 131072 bytes free gives
        // RootFolderFull, with 131071 PlayerFull. freeBytes defaults to the maximum, so a caller
        // that leaves it unset is treated as having space.
        return volume.makingName && !volume.readOnly && volume.freeBytes >= NoSpaceLeftBytes
            ? TransferFailure::RootFolderFull
            : TransferFailure::PlayerFull;
    default:
        return FailureFromWriteError(err);
    }
}
