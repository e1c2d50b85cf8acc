#pragma once
// Reads a playlist (".m3u", ".m3u8", ".pls") into the local paths it names, in its order.
// A playlist is outside input: it may come from any program, or be made to do harm. So
// the reader takes lines up to a length, entries up to a number, and tells what it left
// out rather than failing: web addresses, lines it cannot read (too long, holding a NUL
// character, a file address of another machine). It reads bytes only and touches no file.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Past these, lines and entries are left out, and said so.
constexpr qsizetype MaxPlaylistLineBytes = 32 * 1024;
constexpr qsizetype MaxPlaylistEntries = 10000;
// A playlist file larger than this is not read at all.
constexpr qint64 MaxPlaylistBytes = 32 * 1024 * 1024;

// ".m3u", ".m3u8" or ".pls", in any case, by the name alone.
bool IsPlaylistName(const QString& path);

struct PlaylistEntries {
    QStringList paths;            // absolute and cleaned ("a/../b" is "b"), in order, once each
    qsizetype webAddresses = 0;   // "http://...", "rtsp://...": not files
    qsizetype unreadable = 0;     // lines too long or with a NUL; file addresses of another machine
    qsizetype beyondLimit = 0;    // entries past MaxPlaylistEntries
};

// The entries of a playlist whose contents are 'data' and whose path is 'playlistPath'
// (relative entries are taken from its folder). M3U: one entry a line, "#" lines are
// comments ("#EXTM3U" and "#EXTINF" need not be there); PLS ("[playlist]" first, or a
// ".pls" name): "FileN=" lines, in the order of N. An entry is a path, absolute or
// relative ("\" taken as "/" in a line without "/", as Windows programs write them), or a
// "file://" address with percent-escapes. Text: UTF-8 (with or without a byte-order mark;
// bytes that are not UTF-8 kept as the file system has them) for ".m3u8" and any file
// that is valid UTF-8, else Latin-1; UTF-16 with a byte-order mark. Lines end in LF,
// CR LF or CR.
PlaylistEntries ParsePlaylist(const QByteArray& data, const QString& playlistPath);
