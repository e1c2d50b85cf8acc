#include "transfer/FolderIntake.h"

#include "platform/NativePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>

namespace {

// Compares the runs of digits starting at a[i] and b[j] by value; advances both indexes.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    const auto run = [](const QString& s, qsizetype& k) {
        const qsizetype start = k;
        while (k < s.size() && s.at(k).isDigit())
            ++k;
        qsizetype first = start;
        while (first + 1 < k && s.at(first) == QLatin1Char('0'))
            ++first;  // leading zeros do not change the value
        return QStringView(s).mid(first, k - first);
    };
    const QStringView x = run(a, i), y = run(b, j);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

bool usable(const QString& name, const QSet<QString>& audio)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("lrc") || extension == QLatin1String("ogg") || audio.contains(extension);
}

// Bind mounts can make a tree without links endless; nobody's music is this deep.
constexpr int MaxDepth = 64;

struct Entry {
    QString name;
    bool folder = false;
};

// The folder's entries, hidden ones left out; links to folders count as neither files nor
// folders, so they are never followed.
QList<Entry> entriesOf(const QString& folder)
{
    QList<Entry> entries;
    const QByteArray native = NativePath(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return entries;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name.startsWith('.'))
            continue;  // hidden, and "." and ".."
        struct stat st {};
        const QByteArray path = native + '/' + name;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        bool isFolder = S_ISDIR(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            struct stat target {};
            if (::stat(path.constData(), &target) != 0 || S_ISDIR(target.st_mode))
                continue;  // a dangling link, or a link to a folder: may lead back up the tree
            isFolder = false;
        }
        entries.append({PathFromNative(name), isFolder});
    }
    ::closedir(dir);
    return entries;
}

void walk(const QString& folder, const QSet<QString>& audio, int depth, FolderIntake& out)
{
    if (depth > MaxDepth)
        return;
    QList<Entry> entries = entriesOf(folder);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    for (const Entry& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (entry.folder)
            walk(path, audio, depth + 1, out);
        else if (usable(entry.name, audio))
            out.files.append(path);
        else
            out.skipped.append(path);
    }
}

}  // namespace

bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const int order = compareNumbers(a, i, b, j);
            if (order != 0)
                return order < 0;
            continue;
        }
        const QChar x = a.at(i).toCaseFolded(), y = b.at(j).toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;  // equal but for case or zeros: still one fixed order
}

FolderIntake ExpandDroppedFolders(const QStringList& paths, const QSet<QString>& audioExtensions)
{
    FolderIntake out;
    for (const QString& path : paths) {
        struct stat st {};
        if (::stat(NativePath(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            out.files.append(path);
            continue;
        }
        const qsizetype before = out.files.size();
        walk(path, audioExtensions, 0, out);
        if (out.files.size() == before)
            out.emptyFolders.append(path);
    }
    return out;
}
