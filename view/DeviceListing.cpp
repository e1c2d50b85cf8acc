#include "view/DeviceListing.h"
#include "platform/NativePath.h"
#include "platform/PlayerTemporaries.h"

#include "player/UiText.h"
#include "view/FileList.h"

#include <QCoreApplication>
#include <QLocale>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool isSkippedExtension(const QByteArray& ext)
{
    static const char* const skipped[] = {".exe", ".dat", ".bmp", ".inf", ".ico", ".txt", ".lnk"};
    for (const char* s : skipped) {
        if (ext == s)
            return true;
    }
    return false;
}

// Size of a directory entry, or false when it is a folder (a link to one included) or
// has gone since the folder was read.
bool fileSize(int dirFd, const dirent* entry, qint64* size)
{
    if (entry->d_type == DT_DIR)
        return false;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, 0) != 0) {
        // A dangling link is still a file on the player: list it with its own size.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }
    if (S_ISDIR(st.st_mode))
        return false;
    *size = qint64(st.st_size);
    return true;
}
}  // namespace

QString DisplayName(const QString& fileName)
{
    QString name = fileName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.'))
        name.chop(4);
    return name;
}

QByteArray LowerExtension(const QByteArray& fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0)
        return {};
    QByteArray ext = fileName.mid(dot);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return ext;
}

DeviceListing ReadDeviceFolder(const QString& folder)
{
    QList<QByteArray> names;
    QList<TFileRow> rows;
    // An empty folder means no drive: never list the current folder instead.
    DirHandle dir(folder.isEmpty() ? nullptr : ::opendir(NativePath(folder).constData()));
    if (dir) {
        const int fd = ::dirfd(dir.get());
        const QString playable = UiText[12];
        const QString needsConversion = UiText[13];
        const QString nonMusic = UiText[14];
        const QLocale shown;  // sizes with the digit grouping of the language shown
        while (const dirent* entry = ::readdir(dir.get())) {
            const QByteArray name(entry->d_name);
            // Skipped names go before any stat: file or folder, they are never listed.
            const QByteArray ext = LowerExtension(name);
            // A transfer's unfinished file is not a file of the player's yet.
            if (isSkippedExtension(ext) || IsOwnTemporaryName(name))
                continue;
            qint64 size = 0;
            if (!fileSize(fd, entry, &size))
                continue;
            TFileRow row;
            row.caption = DisplayName(DisplayPath(PathFromNative(name)));
            row.size = QCoreApplication::translate("DeviceListing", "%1 KB").arg(shown.toString(size / 1024));
            if (ext == ".ogg") {
                row.image = 1;
                row.info = playable;
            } else if (ext == ".mp3" || ext == ".wma" || ext == ".aac" || ext == ".wav") {
                row.image = 2;
                row.info = needsConversion;
            } else {
                row.info = nonMusic;
            }
            names.append(name);
            rows.append(std::move(row));
        }
    }
    return {std::move(rows), std::move(names)};
}

void ShowDeviceListing(TFileList& list, const QList<TFileRow>& rows)
{
    for (int column = 0; column < TFileList::ColumnCount; ++column)
        list.setColumnCaption(column, UiText[9 + column]);
    list.setRows(rows);
}
