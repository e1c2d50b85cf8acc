#pragma once
// The paths of a drop: the local files of a "text/uri-list", with the bytes of each name
// kept as they are (see NativePath.h), so that a name that is not valid UTF-8 reaches the
// file it names.
#include <QByteArray>
#include <QStringList>

// Lines starting with "#" are comments; only "file:" addresses of this machine count
// (no host, "localhost", or this machine's host name).
QStringList LocalPathsFromUriList(const QByteArray& uriList, const QByteArray& hostName = {});
