#pragma once
// The program's own pictures: the main icon (from the icon files under data/icons), and,
// drawn in code, the built-in player picture and the eight small images of the file list.
#include <QIcon>
#include <QList>
#include <QPixmap>

// "MAINICON": two beamed notes in black over a downward arrow; the icon holds every size
// from 16 to 256 pixels, the pixmap is the 32 x 32 one.
QIcon MainIcon();
QPixmap MainIconPixmap();
// The picture DeviceImage shows until a player picture is loaded: 16 x 16 beamed notes.
QPixmap BuiltInNotePicture();
// ImageList1, indexes 0..7: page with "?", note, crossed-out note, padlock with note,
// overlapping squares, landscape, page of text, ruled page.
QList<QIcon> ImageList1Icons();
