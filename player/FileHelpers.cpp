/*
 * Small path helpers: one asks the file system, the other works on the text alone.
 */
#include "player/FileHelpers.h"
#include "platform/NativePath.h"

#include <QFile>
#include <sys/stat.h>

bool FileIsPresent(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    const QByteArray native = NativePath(path);
    // stat() follows links: a dangling link counts as absent, a link to a folder as a folder.
    if (::stat(native.constData(), &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode);
}

QString FileNamePart(const QString& path)
{
    if (path.size() <= 3)
        return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return path.mid(slash + 1);
}
