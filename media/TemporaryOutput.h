#pragma once
// The output file of one transcode: made under a name of its own beside the path the
// caller gave (for "<root>/new_song.ogg", "<root>/.new_song-XXXXXX.part"), so that no file
// of the user's, no link and no leftover of an earlier run is ever written or blocks the
// run. The name is hidden and no music file's, so an unfinished file never passes for a
// song, and the file is locked while it exists under it (platform/PlayerTemporaries), so
// only a leftover of a run that has ended is ever cleaned up. Removed when the run ends
// without handing it over to its final name; its folder is held open, so the removal
// reaches it even if the folder has been moved meanwhile.
#include <QByteArray>
#include <QString>

namespace media {

class TemporaryOutput {
public:
    TemporaryOutput() = default;
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput();

    // False with errno set when the file cannot be created.
    bool create(const QString& pattern);
    const QString& path() const { return m_path; }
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
    int m_folder = -1;   // the folder it was made in, held open
    int m_lock = -1;     // the file, open and locked until it is renamed or removed
};

// The folder part of a path: "." when there is none, "/" at the root.
QString FolderOf(const QString& path);

}  // namespace media
