#pragma once
// File names are bytes on Linux and need not be valid UTF-8. Inside the program a path is
// a QString in which every byte that is not part of valid UTF-8 is kept as a lone
// surrogate U+DC80..U+DCFF, so it survives the trip from the command line, the hand-over,
// a drop or a listing to every file operation, unchanged. Qt's own QFile::encodeName would
// turn such bytes into U+FFFD and reach another file, or none.
#include <QByteArray>
#include <QString>

// Bytes of a file name or path as the system gave them -> the program's path.
QString PathFromNative(const QByteArray& bytes);
// The program's path -> the bytes to hand to the system; exact inverse of PathFromNative.
QByteArray NativePath(const QString& path);
// The path for people to read: kept bytes are shown as U+FFFD.
QString DisplayPath(const QString& path);
// DisplayPath wrapped in Unicode's first-strong isolate (U+2068 ... U+2069), for a name
// set inside a sentence: an Arabic or Hebrew name then cannot reorder the text around it.
QString IsolatedPath(const QString& path);
