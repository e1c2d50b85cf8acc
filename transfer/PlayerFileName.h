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
// True for ".ogg" and ".lrc" files (any case): they go to the player as they are.
bool IsCopiedUnchanged(const QString& source);
