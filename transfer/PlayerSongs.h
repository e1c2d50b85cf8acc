#pragma once
// The files at a player's root as the run plans with them: each name (as FAT compares
// names, without regard to case) with its size and, for an Ogg file, its song (identity
// record, tags, length). Built from the files' headers the first time a pass plans for
// the player; later passes read again only the files that changed, and the run adds what
// it writes. So a dropped file is compared with every song on the player, at next to no
// cost, and the root is not listed for every entry.
#include "media/SongInfo.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class PlayerSongs {
public:
    struct File {
        QString name;  // as on the player
        qint64 size = 0;
        qint64 modifiedNs = 0;
        std::optional<media::SongInfo> song;  // an Ogg Vorbis or Opus file's
    };

    explicit PlayerSongs(QString root) : m_root(std::move(root)) {}

    const QString& root() const { return m_root; }
    // Lists the root again: new and changed files are read, gone ones forgotten.
    void refresh();
    // The file at 'path' (on this root) was written or replaced: it is read again.
    void update(const QString& path);
    // Whether the file 'name' at the root is still there as the index holds it (the same
    // size and modification time; one stat). If not, it is read again, or forgotten when
    // it is gone, and the answer is false.
    bool checkAgain(const QString& name);

    // The key names are compared by: FAT's view, case folded.
    static QString key(const QString& name) { return name.toCaseFolded(); }
    const File* find(const QString& key) const;
    bool holdsStem(const QString& stemKey) const { return m_stems.contains(stemKey); }
    // The files of this size, for a comparison of bytes.
    std::vector<const File*> withSize(qint64 size) const;
    // The first song on the player that is 'song' by CompareSongs, known (the same record)
    // before tagged; null when there is none.
    const File* sameSong(const media::SongInfo& song, media::SongMatch* how) const;
    // Whether a song on the player carries a record and would be 'song' if that record were
    // its: a song whose record is not yet known needs it only then.
    bool mightBeKnown(const media::SongInfo& song) const;
    qsizetype count() const { return m_files.size(); }

private:
    void add(const QString& name, qint64 size, qint64 modifiedNs);
    void forget(const QString& key);

    QString m_root;
    QHash<QString, File> m_files;               // by key
    QMultiHash<qint64, QString> m_bySize;       // size -> key
    QMultiHash<QString, QString> m_byRecord;    // identity record -> key
    QMultiHash<QString, QString> m_byTitle;     // trimmed title -> key
    QHash<QString, int> m_stems;                // key of a name's stem -> files with it
};
