#pragma once
// Where one entry of a transfer pass lands on the player, decided before anything of it is
// written: a new name, a numbered one, an update of its own older copy, a skip when the
// player or the pass already holds its song, or "Player is full" when it would not fit.
// Everything it weighs is handed to it: the player's index, the free space, and what the
// pass's other entries have reserved on that player.
#include "media/SongInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class PlayerSongs;

// Where an entry goes: a new name, an update of the same song's file, nothing (already
// there), nowhere (it does not fit, or no player), or refused: not a regular file (a pipe,
// a device), so nothing may open it.
enum class Plan { Undecided, NoPlayer, Write, Replace, Skip, Full, Refused };

// An entry's landing, as decided.
struct Landing {
    Plan plan = Plan::Undecided;
    char planLetter = 'Z';                // the player the plan is for
    QString target;                       // the file it writes, or the one that holds its song
    std::uint64_t predicted = 0;          // what it may write, in bytes (0: not known)
    std::optional<media::SongInfo> song;  // of its source (a transcode or an Ogg copy)
    // A skip or a replacement: how the file at 'target' was found to be its song (Known
    // also for the same bytes).
    media::SongMatch match = media::SongMatch::Different;
    // The target's file name and its stem as the player compares names, set with the plan,
    // so the later entries of a pass do not work them out again for every name they try.
    QString targetKey;
    QString targetStemKey;
    // The player's files (names at its root) a skip or a replacement rests on, as the
    // index knew them: the file it matched, and for lyrics dropped alone the song they
    // were matched to. Checked again before the plan is carried out.
    QStringList restsOn;
};

// The source of an entry and how it goes.
struct LandingSource {
    QString path;
    bool copiedAsItIs = false;  // goes over byte for byte (an Ogg Vorbis file, lyrics)
    std::uint64_t size = 0;     // its size as the landing is decided (0: none, or a folder)
    // Lyrics dropped without their song: whether a song's source sits beside them (the
    // same folder and stem), and the name on the player of the song made from it (empty
    // when the player holds none).
    bool songBeside = false;
    QString songOnPlayer;
};

// Another entry of the pass that will write to the same player and has not ended.
// It points into the run's own records, which outlive the landing that reads it.
struct Reservation {
    const QString* path = nullptr;  // its source
    bool copiedAsItIs = false;
    const Landing* landing = nullptr;
    std::uint64_t written = 0;  // what it has written so far (already out of the free space)
};

class EntryLanding {
public:
    // For the player at 'root' (drive 'letter', its files in 'songs'), with 'freeBytes'
    // free now (none: not known), what the other entries hold there, and the encoder
    // quality a transcode will use (the slider's position).
    EntryLanding(QString root, char letter, const PlayerSongs& songs, std::optional<std::uint64_t> freeBytes,
                 std::vector<Reservation> reserved, int qualityPosition);

    // Decides 'landing' for 'source' (its song already read into landing.song, for a
    // song). 'partner': for lyrics, the landing of their song in this pass (Write, Replace
    // or Skip), if any.
    // False, and 'landing' left undecided, while another entry of the pass that has not
    // ended brings the same song: it is on the player only once that entry has ended
    // well, so the decision waits for it (when it fails, this one goes itself).
    bool decide(const LandingSource& source, Landing& landing, const Landing* partner) const;

    static bool isLyrics(const QString& source);
    // The folder a path is in, without its last slash.
    static QString folderPart(const QString& path);

private:
    bool decideSong(const LandingSource& source, Landing& e) const;
    void decideLyrics(const LandingSource& source, Landing& e, const Landing* partner) const;
    bool decidePlan(const LandingSource& source, Landing& landing, const Landing* partner) const;
    const Reservation* reservedBy(const QString& key) const;
    bool stemReserved(const QString& stemKey) const;
    std::uint64_t reservedSpace() const;
    bool sameAs(const LandingSource& source, const Landing& e, const Reservation& other) const;

    const QString m_root;
    const char m_letter;
    const PlayerSongs& m_songs;
    const std::optional<std::uint64_t> m_free;
    const std::vector<Reservation> m_reserved;
    const int m_quality;
};
