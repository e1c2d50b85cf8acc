// Times RefreshDeviceView on folders of 1,000, 10,000 and 100,000 files against a bare
// iteration of the same folder, and prints the figures.
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The running number keeps the names distinct, while extensions repeat every 5 files and sizes
// every 13: file 7 is a .jpeg of 7 * 4096 = 28672 bytes. ftruncate sets the size without writing
// data, so even 100,000 files are quick to make.
void makeFolder(const QString& folder, int count)
{
    const char* exts[] = {".ogg", ".mp3", ".jpeg", ".wav", ".txt"};
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QFile::encodeName(folder) + "/Artist " + QByteArray::number(i % 97)
            + " - Track " + QByteArray::number(i) + exts[i % 5];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (::ftruncate(fd, (i % 13) * 4096) != 0)
                std::perror("ftruncate");
            ::close(fd);
        }
    }
}

// readdir alone, and readdir with a stat of each entry (what any listing with sizes needs).
qint64 bareIteration(const QString& folder, bool withStat)
{
    QElapsedTimer timer;
    timer.start();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    long sum = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (withStat) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0)
                sum += long(st.st_size);
        } else {
            sum += e->d_name[0];
        }
    }
    ::closedir(dir);
    const qint64 ns = timer.nsecsElapsed();
    // Making the result depend on sum keeps the additions above in use.
    return sum == -1 ? 0 : ns;
}

// Sorts the nanosecond figures and takes the middle one, so a single slow run does not shift the
// result: index 3 of 7 runs, index 1 of 3. repeats must be at least 1, as an empty list has no
// middle.
template <typename Run>
double medianMs(int repeats, Run run)
{
    std::vector<qint64> times;
    for (int i = 0; i < repeats; ++i)
        times.push_back(run());
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]) / 1e6;
}
}  // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this has to come
    // first; the bench then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TunewellApplication app(argc, argv);
    SystemDriveTable drives;
    TVornicForm form(drives);
    form.show();

    std::printf("%8s %12s %12s %12s %12s %12s %10s %10s\n", "rows", "readdir ms", "+stat ms",
                "refresh ms", "+events ms", "rows only ms", "x readdir", "x +stat");
    double refresh10k = 0, refresh100k = 0;
    for (int count : {1000, 10000, 100000}) {
        // Each size gets a fresh folder, removed with its files at the end of the round.
        QTemporaryDir dir;
        makeFolder(dir.path(), count);
        const int repeats = count >= 100000 ? 3 : 7;
        bareIteration(dir.path(), true);  // warm the cache
        const double bare = medianMs(repeats, [&] { return bareIteration(dir.path(), false); });
        const double bareStat = medianMs(repeats, [&] { return bareIteration(dir.path(), true); });
        const double refresh = medianMs(repeats, [&] {
            QElapsedTimer t;
            t.start();
            RefreshDeviceView(form, dir.path());
            return t.nsecsElapsed();
        });
        // The call plus the first round of events: the view lays out and paints what shows.
        const double withEvents = medianMs(repeats, [&] {
            QElapsedTimer t;
            t.start();
            RefreshDeviceView(form, dir.path());
            QCoreApplication::processEvents();
            return t.nsecsElapsed();
        });
        // The list's share: the same rows put into the model and views again.
        QList<TFileRow> rows;
        // Reads back what the last refresh left in the list, outside the timed part, so that the
        // fill below handles the same rows without any folder access.
        for (int r = 0; r < form.fileList()->rowCount(); ++r)
            rows.append({form.fileList()->caption(r), form.fileList()->subItem(r, 0),
                         form.fileList()->subItem(r, 1), form.fileList()->imageIndex(r)});
        const double fill = medianMs(repeats, [&] {
            QElapsedTimer t;
            t.start();
            form.fileList()->setRows(rows);
            return t.nsecsElapsed();
        });
        // The first column is the list's own row count rather than the number of files asked for,
        // so a listing that dropped or added rows shows up here.
        std::printf("%8d %12.2f %12.2f %12.2f %12.2f %12.2f %10.1f %10.1f\n", form.fileList()->rowCount(),
                    bare, bareStat, refresh, withEvents, fill, refresh / bare, refresh / bareStat);
        if (count == 10000)
            refresh10k = refresh;
        if (count == 100000)
            refresh100k = refresh;
    }
    // Ten times the files should take about ten times as long: 20 ms and 200 ms would print 10.0,
    // and a clearly higher figure means the refresh grows faster than the folder.
    std::printf("growth 100k / 10k: %.1f (linear: 10)\n", refresh100k / refresh10k);
    return 0;
}
