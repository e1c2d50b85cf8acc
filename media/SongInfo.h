#pragma once
// What tells one song from another when a file of the same name is already on the
// player: how long it plays and the title, artist and album it carries. Read cheaply: a
// source through GStreamer's discoverer (DurationProbe), an Ogg file on the player by
// reading its header pages and its last page, without decoding anything.
#include <QString>

#include <optional>

namespace media {

struct SongInfo {
    double seconds = 0;  // 0: not known
    // Absent tags are null strings; a tag with several values has them joined by ", ".
    QString title;
    QString artist;
    QString album;
    int channels = 0;  // of its first audio stream; 0: not known
    int rate = 0;      // samples per second of that stream; 0: not known
};

// Same song: both durations known and within a second of each other (3 % for files over
// half a minute, whose length a source may only estimate), and title, artist and album
// each equal, a tag absent on both sides counting as equal.
bool SameSong(const SongInfo& a, const SongInfo& b);

// The song in an Ogg Vorbis (or Opus) file: the comment header for the tags, the last
// page's granule position for the length. Nothing when the file is not such a stream.
std::optional<SongInfo> ReadOggSongInfo(const QString& path);

// Whether an Ogg file's first stream is Vorbis, which is all an Ogg Vorbis player plays:
// false for Opus, FLAC or a video stream; nothing when the file cannot be opened, is not
// a regular file or does not begin with an Ogg page.
std::optional<bool> OggStartsWithVorbis(const QString& path);

}  // namespace media
