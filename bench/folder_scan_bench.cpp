// What a dropped folder of 50,000 files costs: the drop through the real transfer run
// (the walk on its worker thread, the window's thread free meanwhile) against a bare walk
// of the same folder on one thread, with the longest gap between ticks of a 10 ms timer
// on the window's thread during the drop. One folder of 50,000 files that are not music,
// and the same number spread over 500 folders, each with one small lyrics file that goes
// to the player so the pass has something to end on.
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "app/MessageBox.h"
#include "media/DecodableTypes.h"
#include "transfer/FolderIntake.h"
#include "transfer/TransferRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
void touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
        ::close(fd);
}

void makeTree(const QString& root, int folders, int filesEach)
{
    for (int f = 0; f < folders; ++f) {
        const QString folder = folders == 1 ? root : root + QStringLiteral("/Album %1").arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < filesEach; ++i)
            touch(folder + QStringLiteral("/scan %1.jpg").arg(i));
        QFile lyrics(folder + QStringLiteral("/words %1.lrc").arg(f));
        if (lyrics.open(QIODevice::WriteOnly))
            lyrics.write("[00:01]la\n");
    }
}

void measure(const char* what, const QString& tree, const QString& player, TVornicForm& form)
{
    QElapsedTimer bare;
    bare.start();
    const FolderIntake found = ExpandDroppedFolders({tree}, DecodableAudioExtensions());
    const double bareMs = double(bare.nsecsElapsed()) / 1e6;

    QEventLoop loop;
    QObject::connect(&form.Run(), &TransferRun::finished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick, total;
    qint64 longestNs = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticker.start(10);
    sinceTick.start();
    total.start();
    QTimer::singleShot(0, [&] { form.Run().WMDropFiles({tree}); });
    loop.exec();
    const double dropMs = double(total.nsecsElapsed()) / 1e6;
    ticker.stop();
    const int arrived = int(QDir(player).entryList({QStringLiteral("*.lrc")}, QDir::Files).size());
    std::printf("%-26s bare walk %8.1f ms (%lld music, %lld skipped) | drop to end of pass %8.1f ms, "
                "ratio %.2f | longest 10 ms timer gap %.1f ms | %d files on the player\n",
                what, bareMs, qlonglong(found.files.size()), qlonglong(found.skipped.size()), dropMs, dropMs / bareMs,
                double(longestNs) / 1e6, arrived);
    for (const QString& name : QDir(player).entryList({QStringLiteral("*.lrc")}, QDir::Files))
        QFile::remove(player + QLatin1Char('/') + name);
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    const QString player = work.filePath(QStringLiteral("player"));
    QDir().mkpath(player);
    QFile marker(player + QStringLiteral("/convert.dat"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("x\nEnglish\nBench player\n");
    marker.close();
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player));
    TunewellApplication app(argc, argv);
    const MessageHandler boxes = [](const QString&) {};
    SystemDriveTable drives;
    TVornicForm form(drives);  // finds the player as at start-up; stays hidden
    form.boxes().setHandler(boxes);
    const QString flat = work.filePath(QStringLiteral("flat")), deep = work.filePath(QStringLiteral("deep"));
    std::printf("making 2 x 50,000 files...\n");
    makeTree(flat, 1, 50000);
    makeTree(deep, 500, 100);
    measure("one folder, 50,000 files", flat, player, form);
    measure("500 folders of 100 files", deep, player, form);
    return 0;
}
