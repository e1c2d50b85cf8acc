#include "transfer/FolderIntake.h"

#include <QDir>
#include <QFileInfo>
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

void walk(const QString& folder, const QSet<QString>& audio, int depth, FolderIntake& out)
{
    if (depth > MaxDepth)
        return;
    QDir dir(folder);
    // Without QDir::Hidden, names starting with a dot are left out.
    QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return NaturalLess(a.fileName(), b.fileName()); });
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() && entry.isDir())
            continue;  // never followed: a link can lead back up the tree
        if (entry.isDir())
            walk(entry.filePath(), audio, depth + 1, out);
        else if (usable(entry.fileName(), audio))
            out.files.append(entry.filePath());
        else
            out.skipped.append(entry.filePath());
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
        const QFileInfo info(path);
        if (!info.isDir()) {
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
