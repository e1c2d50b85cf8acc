#pragma once
#include <QString>

// True when the path names something that exists and is not a directory. Never blocks
// on a dialog and never throws; an empty path is never present.
bool FileIsPresent(const QString& path);

// The part of a path after its last "/": empty when the path has three characters or
// fewer, holds no "/", or ends with one. "/m/a.mp3" gives "a.mp3".
QString FileNamePart(const QString& path);
