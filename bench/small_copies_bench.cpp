// Small-copies benchmark: N small lyric files (".lrc", copied as they are) are dropped on a
// player folder through the real window and transfer queue. Prints the time from the drop
// until the queue is idle, and as reference the time `cp` takes to copy the same files
// into another folder on the same volume followed by `sync -f` of that volume, measured
// in the same run (the median of three, into a fresh folder each); the ratio of the two is
// the figure to watch (target: within 3x).
// Checks that every file arrived whole.
//
//   small_copies_bench [--files N] [--on FOLDER]   (defaults: 5000 files, a temporary folder)
//
// --on puts the source, the player and the reference's folder below FOLDER, for example
// a mounted FAT image.
#include "FsyncMeter.h"
#include "app/MessageBox.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "platform/TransferFailure.h"
#include "transfer/TransferRun.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Drops the files through the window's transfer run, from the event loop as a real drop
// comes, and waits until the queue is idle. Returns the seconds; counts the files that
// did not arrive.
double Drop(TVornicForm& form, const QStringList& files, int* failed)
{
    QEventLoop loop;
    Clock::time_point start;
    bool dropped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dropped && !form.Run().QueueBusy() && form.Run().TransferQueue().isEmpty())
            loop.quit();
    });
    QTimer::singleShot(0, &form, [&] {
        start = Clock::now();
        dropped = true;
        form.Run().WMDropFiles(files);
    });
    poll.start(5);
    loop.exec();
    const double seconds = Seconds(start);
    *failed = 0;
    for (int i = 0; i < files.size(); ++i)
        *failed += form.Run().QueueEntryFailure(i) != TransferFailure::None;
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 5000;
    QString on;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--files") == 0)
            count = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--on") == 0)
            on = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QTemporaryDir work(on.isEmpty() ? QDir::tempPath() + QStringLiteral("/small-copies-XXXXXX")
                                    : on + QStringLiteral("/small-copies-XXXXXX"));
    if (!settings.isValid() || !work.isValid()) {
        std::fprintf(stderr, "cannot make the work folders\n");
        return 1;
    }
    // Never meet a running Tunewell or the user's settings; the player is E:, nothing else.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(settings.filePath(QStringLiteral("runtime"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.filePath(QStringLiteral("config"))));
    ::mkdir(QFile::encodeName(settings.filePath(QStringLiteral("runtime"))).constData(), 0700);
    const QString player = work.filePath(QStringLiteral("player"));
    const QString source = work.filePath(QStringLiteral("lyrics"));
    for (const QString& folder : {player, source})
        QDir().mkpath(folder);
    QFile marker(player + QStringLiteral("/convert.dat"));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("x\nEnglish\nSmall copies benchmark player\n") < 0)
        return 1;
    marker.close();
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player));
    qputenv("TUNEWELL_VOLUME_DIRS", "");

    QStringList files;
    for (int n = 1; n <= count; ++n) {
        const QString path = source + QStringLiteral("/Song %1.lrc").arg(n, 5, 10, QLatin1Char('0'));
        QFile file(path);
        const QByteArray text = QStringLiteral("[00:01.00] line one of song %1\n[00:05.00] line two\n").arg(n).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text.repeated(8)) < 0)
            return 1;
        files.append(path);
    }
    ::sync();

    // The reference: cp, then the volume flushed; three times into a fresh folder each,
    // the median taken, as one run of cp on a busy machine varies by half.
    std::vector<double> cpRuns;
    for (int run = 1; run <= 3; ++run) {
        const QString reference = work.filePath(QStringLiteral("reference%1").arg(run));
        QDir().mkpath(reference);
        const Clock::time_point cpStart = Clock::now();
        QProcess cp;
        cp.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cp -- \"$1\"/* \"$2\"/ && sync -f \"$2\""),
                                        QStringLiteral("sh"), source, reference});
        if (!cp.waitForFinished(600000) || cp.exitCode() != 0) {
            std::fprintf(stderr, "the reference copy failed: %s\n", cp.readAllStandardError().constData());
            return 1;
        }
        cpRuns.push_back(Seconds(cpStart));
    }
    std::sort(cpRuns.begin(), cpRuns.end());
    const double cpSeconds = cpRuns[1];

    int messages = 0;
    const MessageHandler boxes = [&messages](const QString& text) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text.left(200)));
    };
    TunewellApplication app(argc, argv);
    SystemDriveTable drives;
    TVornicForm form(drives);  // finds the player at start-up; stays hidden
    form.boxes().setHandler(boxes);
    if (form.session().letter() != 'E') {
        std::fprintf(stderr, "the player folder was not found as E:\n");
        return 1;
    }
    int failed = 0;
    const FsyncStats before = ReadFsyncStats();
    const double tunewellSeconds = Drop(form, files, &failed);
    const FsyncStats after = ReadFsyncStats();

    int different = 0;
    for (const QString& path : files) {
        QFile a(path), b(player + QLatin1Char('/') + QFileInfo(path).fileName());
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            ++different;
    }
    std::printf("%d small files (%lld bytes each) onto %s\n", count, qlonglong(QFileInfo(files.first()).size()),
                qPrintable(on.isEmpty() ? QDir::tempPath() : on));
    std::printf("  tunewell:      %8.3f s  (%.0f files/s)\n", tunewellSeconds, count / tunewellSeconds);
    std::printf("  of which fsync: %6.3f s in %lld calls\n", double(after.nanoseconds - before.nanoseconds) / 1e9,
                qlonglong(after.calls - before.calls));
    std::printf("  cp + sync -f:  %8.3f s  (%.0f files/s; median of %.3f, %.3f, %.3f s)\n", cpSeconds, count / cpSeconds,
                cpRuns[0], cpRuns[1], cpRuns[2]);
    std::printf("  ratio:         %8.2f x cp + sync (target: within 3x)\n", tunewellSeconds / cpSeconds);
    std::printf("  failed: %d, not whole: %d, boxes shown: %d\n", failed, different, messages);
    return failed == 0 && different == 0 ? 0 : 1;
}
