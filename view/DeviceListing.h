#pragma once
// Fills the file list from the player's top folder. Each row's icon says whether the file
// plays as is, has to be converted, or is not music; DeviceFileNames keeps the on-disk
// names in row order for the file commands.
#include <QByteArray>
#include <QString>

class PlayerView;

// Call after anything that may have changed the player's contents: relists, resets the
// status lines to their idle texts, repaints immediately and switches the list back to
// list style. An empty root lists nothing.
void RefreshDeviceView(PlayerView& view, const QString& root);
// Fills the view's list and raw names from one folder ("/media/u/PLAYER/").
void ListDeviceFiles(PlayerView& view, const QString& folder);

// Row caption: the file name with the extension stripped, and a second three-letter one
// too if present ("track.mp3.ogg" -> "track").
QString DisplayName(const QString& fileName);
// From the last "." on, ASCII-lower-cased (".OGG" -> ".ogg"); empty if there is no dot.
QByteArray LowerExtension(const QByteArray& fileName);
