#pragma once
// The listing of the player's root: one row per file, classed as playable, needing
// conversion or non-music, with the raw names kept in DeviceFileNames.
#include <QByteArray>
#include <QString>

class PlayerView;

// Shows the player's files in the view's list (list style), with the idle status lines,
// and repaints at once. An empty root lists nothing.
void RefreshDeviceView(PlayerView& view, const QString& root);
// Fills the view's list and raw names from one folder ("/media/u/PLAYER/").
void ListDeviceFiles(PlayerView& view, const QString& folder);

// The caption of a file: the name without its extension, and without a second
// three-letter extension ("track.mp3.ogg" gives "track").
QString DisplayName(const QString& fileName);
// The extension with its ".", ASCII letters lower-cased; empty when the name has no ".".
QByteArray LowerExtension(const QByteArray& fileName);
