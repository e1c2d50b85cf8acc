#pragma once
// The output file of one transcode: made under a name of its own beside the path the
// caller gave (for "<root>/new_song.ogg", "<root>/new_song-XXXXXX.ogg"), so that no file
// of the user's, no link and no leftover of an earlier run is ever written or blocks the
// run. Removed when the run ends without handing it over to its final name.
#include <QString>

namespace media {

class TemporaryOutput {
public:
    TemporaryOutput() = default;
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput() { remove(); }

    // False with errno set when the file cannot be created.
    bool create(const QString& pattern);
    const QString& path() const { return m_path; }
    // The file has been moved to its final name: nothing is left to remove.
    void handedOver() { m_path.clear(); }
    void remove();

private:
    QString m_path;
};

// The folder part of a path: "." when there is none, "/" at the root.
QString FolderOf(const QString& path);

}  // namespace media
