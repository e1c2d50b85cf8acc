#pragma once
// What tells one song from another: where a file came from (its identity record), how
// long it plays and the title, artist and album it carries. Read cheaply: a source
// through TagLib (SourceSongInfo), an Ogg file on the player by reading its header pages
// and its last page, without decoding anything.
#include <QString>

#include <optional>

namespace media {

// The Vorbis comment in which every file Tunewell transcodes records its source.
inline constexpr char SourceRecordTag[] = "TUNEWELL_SOURCE";

struct SongInfo {
    double seconds = 0;  // 0: not known
    // Whether 'seconds' is measured (sample counts of Ogg, FLAC, WAV, an MP3 with a frame
    // index) rather than estimated from a bit rate.
    bool exactLength = false;
    // Of a source: its identity record (SourceRecord). Of an Ogg file: the record of the
    // source it was made from, null when it carries none.
    QString record;
    // Of a large source: its record was not worked out yet. It is worked out beside its
    // transcode, or on request when a decision needs it (DurationProbe::requestRecord).
    bool recordLater = false;
    // Absent tags are null strings; a tag with several values has them joined by ", ".
    QString title;
    QString artist;
    QString album;
    int channels = 0;  // of its first audio stream; 0: not known
    int rate = 0;      // samples per second of that stream; 0: not known
};

// How two files' songs compare.
enum class SongMatch {
    Different,  // not shown to be the same song: both are kept
    Known,      // the same recording of the same source: equal identity records, lengths and tags
    Tagged,     // the same title, artist and album, and lengths that agree
};

// Lengths agree within 0.15 s when both are measured, else within a second or 3 %,
// whichever is more; a length that is not known agrees with none. Known when both carry
// the same identity record, their lengths agree and title, artist and album are each
// equal (blanks around them aside; absent on both counts as equal): a record alone is
// not enough, as a cut of a file or a copy with edited tags keeps it. Otherwise Tagged
// when both carry a non-empty title and artist, title, artist and album are each equal
// and the lengths agree. Files without a title and artist are never the same song by
// their length alone.
SongMatch CompareSongs(const SongInfo& a, const SongInfo& b);
inline bool SameSong(const SongInfo& a, const SongInfo& b) { return CompareSongs(a, b) != SongMatch::Different; }
// Whether the two would be the same recording (SongMatch::Known) were their records equal:
// their lengths and tags agree. Only then can a record not yet worked out change a decision.
bool SameRecordingIfSameSource(const SongInfo& a, const SongInfo& b);

// The song in an Ogg Vorbis (or Opus) file: the comment header for the tags, the last
// page's granule position for the length. Nothing when the file is not such a stream.
std::optional<SongInfo> ReadOggSongInfo(const QString& path);

// Whether an Ogg file's first stream is Vorbis, which is all an Ogg Vorbis player plays:
// false for Opus, FLAC or a video stream; nothing when the file cannot be opened, is not
// a regular file or does not begin with an Ogg page.
std::optional<bool> OggStartsWithVorbis(const QString& path);

}  // namespace media
