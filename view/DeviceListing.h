#pragma once
// Turns the player's top folder into rows. Each row's icon says whether the file plays as
// is, has to be converted, or is not music; the raw names come with the rows, in row order,
// for the file commands.
#include <QByteArray>
#include <QList>
#include <QString>

#include "view/FileList.h"

// One folder of the player as rows: in the folder's order, each row with the raw name of
// its file at the same index.
struct DeviceListing {
    QList<TFileRow> rows;
    QList<QByteArray> names;
};

// Reads one folder ("/media/u/PLAYER/"); an empty folder name or one that cannot be read
// gives no rows.
DeviceListing ReadDeviceFolder(const QString& folder);
// Shows a listing in 'list', with the columns captioned for it.
void ShowDeviceListing(TFileList& list, const QList<TFileRow>& rows);

// Row caption: the file name with the extension stripped, and a second three-letter one
// too if present ("track.mp3.ogg" -> "track").
QString DisplayName(const QString& fileName);
// From the last "." on, ASCII-lower-cased (".OGG" -> ".ogg"); empty if there is no dot.
QByteArray LowerExtension(const QByteArray& fileName);
