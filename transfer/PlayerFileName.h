#pragma once
// Names of files written to the player. Portable players use FAT or exFAT, which refuse
// some characters that Linux file names may hold, and no file system takes a name of
// more than 255 bytes.
#include <QString>

// The longest name, in UTF-8 bytes and in UTF-16 units (FAT long names), that fits.
constexpr int MaxPlayerNameBytes = 255;
constexpr int MaxPlayerNameUnits = 255;

// 'fileName' (a name, not a path) made fit for the player: each of " * : < > ? \ | /,
// each control character (0x00-0x1F, 0x7F) and each dot or blank at the end of the name
// becomes "_"; then, if the name is longer than 255 UTF-8 bytes or 255 UTF-16 units,
// whole characters are dropped from the end of the stem (the part before the last ".")
// until it fits, so the extension stays. A name that needs none of this is returned as
// it is.
QString PlayerSafeName(const QString& fileName);

// Where a transcode of 'source' lands at the player root 'root' (ending in "/"): the
// source's file name, cut at the first ".mp3", ".MP3", ".wma", ".aac" or ".wav", plus
// ".ogg", made fit for the player.
QString TranscodeName(const QString& root, const QString& source);
// True for ".ogg" and ".lrc" files (any case), by the name alone.
bool IsCopiedUnchanged(const QString& source);
// Whether 'source' goes to the player as it is: lyrics, and ".ogg" files unless their
// first Ogg stream is something else than Vorbis (Opus, FLAC, only video), which an Ogg
// Vorbis player cannot play: those are transcoded like any other file. A file that cannot
// be opened, holds no Ogg page or is no regular file is left to the copy. Reads the file's
// first pages.
bool IsCopiedAsItIs(const QString& source);
