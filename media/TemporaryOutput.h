#pragma once
// The output file of one transcode: made under a name of its own beside the path the
// caller gave (for "<root>/new_song.ogg", "<root>/.new_song-XXXXXX.part"), so that no file
// of the user's, no link and no leftover of an earlier run is ever written or blocks the
// run. The name is hidden and no music file's, so an unfinished file never passes for a
// song, and the file is locked while it exists under it (platform/PlayerTemporaries), so
// only a leftover of a run that has ended is ever cleaned up. Removed when the run ends
// without handing it over to its final name. It is made, written, named and removed
// through its folder held open (platform/PlayerRoot), never through the path, so nothing
// reaches whatever the path leads to since (a lazy unmount, a folder moved).
#include "platform/PlayerRoot.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace media {

class TemporaryOutput {
public:
    TemporaryOutput() = default;
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput();

    // Makes the file in 'folder' (held open), beside the name of 'pattern'. False with errno
    // set when the file cannot be created.
    bool create(const std::shared_ptr<const PlayerRoot>& folder, const QString& pattern);
    // Its path, for the log and for people.
    const QString& path() const { return m_path; }
    // Its name in its folder, a path that reaches it through the folder held open (for a
    // writer that opens it by path), and the file itself, open.
    const QByteArray& name() const { return m_name; }
    QByteArray pathThroughFolder() const;
    int fd() const { return m_lock; }
    // Its size now, in bytes (0 when there is none).
    std::uint64_t size() const;
    // The file has been moved to its final name: nothing is left to remove.
    void handedOver();
    // Removes the file from the folder it was made in, wherever that folder has gone
    // since (renamed, or no longer where a re-pointed link leads).
    void remove();
    // True when the folder the file was made in is no longer the one its path names.
    bool folderMoved() const;

private:
    void closeFolder();
    void unlock();

    QString m_path;
    QByteArray m_name;   // the file's name in its folder
    std::shared_ptr<const PlayerRoot> m_folder;  // the folder it was made in, held open
    int m_lock = -1;     // the file, open and locked until it is renamed or removed
};

// The folder part of a path: "." when there is none, "/" at the root.
QString FolderOf(const QString& path);

}  // namespace media
