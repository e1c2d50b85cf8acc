#pragma once
// The output file of one transcode: made under a name of its own beside the path the
// caller gave (for "<root>/new_song.ogg", "<root>/new_song-XXXXXX.ogg"), so that no file
// of the user's, no link and no leftover of an earlier run is ever written or blocks the
// run. Removed when the run ends without handing it over to its final name; its folder is
// held open, so the removal reaches it even if the folder has been moved meanwhile.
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

    QString m_path;
    QByteArray m_name;   // the file's name in its folder
    int m_folder = -1;   // the folder it was made in, held open
};

// The folder part of a path: "." when there is none, "/" at the root.
QString FolderOf(const QString& path);

}  // namespace media
