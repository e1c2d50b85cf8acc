#pragma once
// The program's own pictures: the main icon (from the icon files under data/icons), and,
// drawn in code, the built-in player picture and the eight small images of the file list.
#include <QIcon>
#include <QList>
#include <QPixmap>

// "MAINICON" (a pair of black notes with an arrow pointing down beneath). The QIcon
// carries all sizes 16..256 px; MainIconPixmap() is the 32 x 32 rendition.
QIcon MainIcon();
QPixmap MainIconPixmap();
// The picture DeviceImage shows until a player picture is loaded: 16 x 16 beamed notes.
QPixmap BuiltInNotePicture();
// The file list's small icons. The listing uses 0 = unknown file ("?" page),
// 1 = playable (note), 2 = needs converting (struck-through note); 3..7 are padlock+note,
// overlapping squares, landscape, text page and ruled page.
QList<QIcon> ImageList1Icons();
