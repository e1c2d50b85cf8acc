#pragma once
// The listing of the player's root: one row per file, classed as playable, needing
// conversion or non-music, with the raw names kept in DeviceFileNames.
#include <QByteArray>
#include <QString>

// Lists the player's root into FileList and DeviceFileNames, resets the status lines,
// repaints the panel and chart at once and shows FileList in list style. An empty root
// lists nothing.
void RefreshDeviceView(const QString& root);
// Fills FileList and DeviceFileNames from one folder ("/media/u/PLAYER/").
void ListDeviceFiles(const QString& folder);

// The caption of a file: the name without its extension, and without a second
// three-letter extension ("track.mp3.ogg" gives "track").
QString DisplayName(const QString& fileName);
// The extension with its ".", ASCII letters lower-cased; empty when the name has no ".".
QByteArray LowerExtension(const QByteArray& fileName);
