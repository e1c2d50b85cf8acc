#pragma once
// Data-safe file primitives for writing to the player: rename that never clobbers, copy
// that never exposes a half-written target, and a size query.
// The QString forms encode the path with NativePath; the QByteArray forms take
// the raw bytes, for names read from the disk that are not valid UTF-8.
#include "platform/PlayerRoot.h"
#include "platform/TransferFailure.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Size in bytes of the file at path; 0 when nothing is there or it is a directory.
std::uint64_t FileSizeOf(const QString& path);
std::uint64_t FileSizeOf(const QByteArray& nativePath);
// Whether the path leads (links followed) to something that is neither a regular file nor
// a folder: a named pipe, a device or a socket, which an open could wait on for ever. Told
// by its status alone, without opening it. False when nothing is there.
bool IsSpecialFile(const QByteArray& nativePath);
// The same told from a status already read (st_mode).
bool IsSpecialMode(unsigned mode);

// Rename that fails with EEXIST instead of overwriting. renameat2(RENAME_NOREPLACE) where
// the kernel and file system support it; otherwise checks for the target, then renames
// (a small race remains in that fallback).
bool MoveFileNoReplace(const QString& from, const QString& to);
bool MoveFileNoReplace(const QByteArray& from, const QByteArray& to);
// The same within the folder open as 'folderFd' (names relative to it; an absolute path is
// taken as it is).
bool MoveFileNoReplaceAt(int folderFd, const QByteArray& from, const QByteArray& to);

// Writes a sibling temp file, fsyncs it, then renames it onto 'to'. If anything goes wrong
// the old 'to' (if any) is untouched. Copying a file onto itself (same inode) is detected
// and reported as success without touching it.
bool CopyFileAtomic(const QString& from, const QString& to);
bool CopyFileAtomic(const QByteArray& from, const QByteArray& to);

// Shared between a copy running on another thread and the window that follows it.
struct CopyProgress {
    std::atomic<std::uint64_t> bytesCopied{0};
    std::atomic<bool> cancel{false};  // set to end the copy early; it then leaves nothing
};

// CopyFileAtomic that says why it failed: only a regular source is copied (a pipe or a
// device is refused at once, never opened blocking); a source that cannot be opened or read
// is CouldNotRead; a source whose size or modification time changed while it was read is
// SourceChanged (nothing of it is left); a destination that cannot be written gives the
// write error's failure; a cancelled copy gives Stopped. Success means the data and the
// new name are flushed to the device. Safe to call from any thread; progress may be null.
// With 'replace' false a file that has meanwhile taken the name 'to' is never replaced:
// the copy then fails as AlreadyOnPlayer and leaves nothing.
class StagedCopy;
// The copy is written into the player's root held open ('root'), under 'name' there; the
// root is checked to be still mounted before anything is made and before the file is
// named. The path form opens the folder of 'to' as its root.
// With 'staged' given, the copy stops once its temporary file is written and closed: it is
// neither flushed nor renamed, and 'staged' holds it (with its lock) for the caller, who
// flushes a group of them at once (FlushVolumeOf), gives each its name (StagedCopy::
// commit) and flushes the folder once, before any of them counts as on the player.
TransferFailure CopyToPlayer(const std::shared_ptr<const PlayerRoot>& root, const QByteArray& from,
                             const QByteArray& name, CopyProgress* progress = nullptr, bool replace = true,
                             StagedCopy* staged = nullptr);
TransferFailure CopyToPlayer(const QByteArray& from, const QByteArray& to, CopyProgress* progress = nullptr,
                             bool replace = true, StagedCopy* staged = nullptr);

// A copy written to its temporary file in the player's folder, not yet flushed nor named.
// Dropped without a commit, it removes its file.
class StagedCopy {
public:
    StagedCopy() = default;
    ~StagedCopy();
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    bool holdsFile() const { return m_lock >= 0; }
    const std::shared_ptr<const PlayerRoot>& root() const { return m_root; }
    // Gives the file its name (replacing a file there only when the copy was told it may),
    // without flushing the folder. The data must have been flushed first.
    TransferFailure commit();
    // Removes the file unnamed (the player went before it could be named).
    void release();

private:
    friend TransferFailure CopyToPlayer(const std::shared_ptr<const PlayerRoot>&, const QByteArray&,
                                        const QByteArray&, CopyProgress*, bool, StagedCopy*);
    std::shared_ptr<const PlayerRoot> m_root;
    QByteArray m_temporary;  // names in the root
    QByteArray m_to;
    bool m_replace = false;
    int m_lock = -1;  // held until the file has its name or is gone
};

// Flushes everything written to the file system of 'folder' (syncfs): the data of a group
// of staged copies at once. False with errno set when the device refused.
bool FlushVolumeOf(const QByteArray& folder);

// Ends a group of staged copies: the data of their volumes flushed, then each given its
// name, then each of their folders flushed once, so no name ever leads to a file that is
// not whole on the device. A root no longer mounted where it was names nothing: its
// copies fail as PlayerRemoved. The outcome of each, in the group's order (None: on the
// device under its name). Safe to call from any thread.
std::vector<TransferFailure> FlushAndName(const std::vector<StagedCopy*>& group);

// True when both are regular files with the same bytes: sizes are compared first, so
// files of different sizes are told apart without reading them.
bool SameFileContents(const QByteArray& a, const QByteArray& b);

// Bytes an ordinary user may still write in the file system of 'path'; nothing when it
// cannot be told.
std::optional<std::uint64_t> FreeSpaceOf(const QByteArray& path);

// Flush a file's data, or a folder's entries (a rename into it), to the device. False with
// errno set when the device refused.
bool SyncFile(const QByteArray& path);
bool SyncFolder(const QByteArray& folder);
bool SyncFolderOf(const QByteArray& path);  // the folder the path is in

// Why a write into 'folder' on the player failed with errno 'err', read together with the
// volume as it is now (FailureFromWriteError with the volume's state). Copies and
// transcodes both tell their write errors through it; call it before removing what the
// failed write left, since that frees space.
// 'step' says whether the failed call made a new name in the folder (VolumeAfterFailure).
enum class WriteStep { Writing, Naming };
TransferFailure WriteFailureIn(const QByteArray& folder, int err, WriteStep step = WriteStep::Writing);
TransferFailure WriteFailureIn(const QString& folder, int err, WriteStep step = WriteStep::Writing);
// The same for the player's root held open: a root no longer mounted where it was is
// "removed", whatever the error.
TransferFailure WriteFailureIn(const PlayerRoot& root, int err, WriteStep step = WriteStep::Writing);

// Whether a source file stayed as it was while it was read: the file is held open from
// watch() on, so a rename or a replacement of its path does not hide a change. Changed
// when its size or modification time differ from what they were at watch(): a file
// something still appends to (a download, a recording) is caught so.
class SourceWatch {
public:
    SourceWatch() = default;
    ~SourceWatch();
    SourceWatch(const SourceWatch&) = delete;
    SourceWatch& operator=(const SourceWatch&) = delete;

    // False when the file cannot be opened or is not a regular file; nothing is watched then.
    bool watch(const QByteArray& path);
    bool watching() const { return m_fd >= 0; }
    bool changed() const;
    // What the file was at watch(): its size and modification time (ns since the epoch).
    std::int64_t size() const { return m_size; }
    std::int64_t modifiedNs() const { return m_sec * 1'000'000'000 + m_nsec; }

private:
    int m_fd = -1;
    std::int64_t m_size = 0;
    std::int64_t m_sec = 0;
    long m_nsec = 0;
};

// What a folder on the player says about a write that failed there without a precise
// error: ENOENT when the folder is gone, EROFS when it is mounted read-only, ENOSPC when
// no block is free; 0 when none of these holds.
int FolderWriteProblem(const QString& folder);

// Why a write into 'folder' on the player failed when the error itself says nothing
// precise: what FolderWriteProblem finds (removed, read-only, full), else 'otherwise'.
TransferFailure FailureInFolder(const QString& folder, TransferFailure otherwise = TransferFailure::Other);

// Why renaming a file just written in 'folder' to a new name there failed with errno
// 'err'. The folder took a new file a moment ago, so a refusal (EPERM, EACCES, EINVAL,
// EILSEQ, ENAMETOOLONG) is one of the name, as FAT gives for characters it does not
// allow, unless the folder has since gone read-only or away; EEXIST is a file already
// there; ENOENT is a file that went with the player.
TransferFailure RenameFailureInFolder(const QString& folder, int err);
// The same in the player's root held open. A refusal on a writable volume with space is
// told apart from one of the name by whether the folder still takes a new file at all: a
// root folder that is full refuses every new name.
TransferFailure RenameFailureIn(const PlayerRoot& root, int err);
