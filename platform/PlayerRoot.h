#pragma once
// The player's root folder held open while files are written to it. A mount can go away or
// be replaced under a path (a lazy unmount leaves an empty folder where the player was;
// another volume can be mounted on the same folder), so every file a transfer creates,
// renames, flushes or removes on the player goes through this descriptor, never through
// the path: nothing can land on whatever the path leads to since. Before a group of writes
// and before a file is named, stillMounted() tells whether the path still leads to the
// volume held; when it does not, the player counts as removed.
//
// Immutable once open, so one root may be shared by the window and the copy and flush
// workers (a shared_ptr keeps it open while any of them uses it).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// Which folder a path led to: the device (the mounted volume) and the inode on it.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;

    // What 'folder' leads to now (links followed); nothing when it is not a folder.
    static std::optional<FolderIdentity> of(const QByteArray& folder);
};

class PlayerRoot {
public:
    // Opens 'folder' (read-only, close-on-exec, as a folder); null with errno set when it
    // cannot be opened.
    static std::shared_ptr<const PlayerRoot> open(const QByteArray& folder);
    static std::shared_ptr<const PlayerRoot> open(const QString& folder);
    ~PlayerRoot();
    PlayerRoot(const PlayerRoot&) = delete;
    PlayerRoot& operator=(const PlayerRoot&) = delete;

    int fd() const { return m_fd; }
    // The path it was opened by, without a trailing "/" (except "/" itself).
    const QByteArray& folder() const { return m_folder; }
    const FolderIdentity& identity() const { return m_identity; }

    // Whether the path still leads to the volume held: the same device is mounted there.
    // False after a lazy unmount, with another volume on the folder, or with the folder
    // gone. A folder renamed on the same volume still counts as mounted (see
    // TemporaryOutput::folderMoved for what a transcode makes of that).
    bool stillMounted() const;

    // The name 'path' has in this folder when it is directly in it; otherwise the path
    // itself (an absolute path, which the *at calls take as it is).
    QByteArray nameOf(const QByteArray& path) const;

    // A path that reaches the file 'name' in the held folder through the descriptor
    // (/proc/self/fd/N/name), for a library that opens files by path; the plain path
    // where /proc is not there.
    QByteArray pathThroughDescriptor(const QByteArray& name) const;

private:
    struct Opening {};  // only open() makes one

public:
    explicit PlayerRoot(Opening) {}

private:
    int m_fd = -1;
    QByteArray m_folder;
    FolderIdentity m_identity;
};
