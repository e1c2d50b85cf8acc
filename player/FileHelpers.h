#pragma once
#include <QString>

// Existence test for files (a directory gives false). A plain stat, so it cannot pop up
// anything or throw; "" gives false.
bool FileIsPresent(const QString& path);

// Text after the last "/" ("/m/a.mp3" -> "a.mp3"). Gives "" if there is no "/", if the
// path ends in "/", and for any path of at most three characters.
QString FileNamePart(const QString& path);
